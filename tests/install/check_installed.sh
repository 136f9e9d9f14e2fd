#!/usr/bin/env bash
# Installs the game the way a player gets it and plays it from another folder:
#   check_installed.sh --build BUILD_DIR SCRATCH   cmake --install into SCRATCH/prefix
#   check_installed.sh --deb FILE.deb SCRATCH      the package's files, unpacked (its prefix is /usr)
#   check_installed.sh --tar FILE.tar.gz SCRATCH   the archive, unpacked
# The tree is then moved elsewhere (an install must not depend on where it was made), its files
# are checked, and the installed twofold runs 120 frames headless from an unrelated folder.
set -euo pipefail
mode="$1" source="$(realpath -m "$2")" scratch="$(realpath -m "$3")"

fail() {
    echo "check_installed: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/unpacked" "$scratch/elsewhere"
case "$mode" in
    --build)
        cmake --install "$source" --prefix "$scratch/unpacked/prefix" >/dev/null
        made="$scratch/unpacked/prefix"
        ;;
    --deb)
        dpkg-deb -x "$source" "$scratch/unpacked"
        made="$scratch/unpacked/usr"
        ;;
    --tar)
        tar -xzf "$source" -C "$scratch/unpacked"
        made="$(find "$scratch/unpacked" -mindepth 1 -maxdepth 1 -type d)"
        ;;
    *) fail "unknown mode $mode" ;;
esac

prefix="$scratch/moved/twofold"
mkdir -p "$scratch/moved"
mv "$made" "$prefix"
rm -rf "$scratch/unpacked"

for f in bin/twofold bin/twofold-levels \
    share/twofold/assets/Scene/Launch.json share/twofold/assets/Table/LevelTable_LevelDatas_a.json \
    share/applications/twofold.desktop share/icons/hicolor/128x128/apps/twofold.png \
    share/man/man6/twofold.6 share/doc/twofold/README.md; do
    [[ -s "$prefix/$f" ]] || fail "missing $f"
done
[[ -x "$prefix/bin/twofold" && -x "$prefix/bin/twofold-levels" ]] || fail "the programs are not executable"
grep -q '^Exec=twofold$' "$prefix/share/applications/twofold.desktop" || fail "the desktop entry starts no twofold"
grep -q '^Icon=twofold$' "$prefix/share/applications/twofold.desktop" || fail "the desktop entry names no icon"
[[ "$(head -c 8 "$prefix/share/icons/hicolor/128x128/apps/twofold.png" | od -An -tx1 | tr -d ' \n')" == \
    "89504e470d0a1a0a" ]] || fail "the icon is not a PNG"
if [[ -e "$prefix/lib" || -e "$prefix/include" ]]; then fail "libraries or headers were installed"; fi
if find "$prefix/bin" -name 'test_*' -o -name '*bench*' | grep -q .; then fail "tests or benchmarks were installed"; fi

cd "$scratch/elsewhere"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
run() { "$prefix/bin/twofold" --headless --seed 1 --data-dir "$scratch/data" "$@"; }

code=0
run --frames 120 --trace run.jsonl >run.out 2>&1 || code=$?
[[ $code -eq 0 ]] || fail "the installed twofold exited with $code: $(cat run.out)"
grep -q '"text":"stopped after 120 frames"' run.jsonl || fail "the run did not reach frame 120"
if grep '"kind":"log"' run.jsonl | grep -q '"level":"error"'; then
    fail "the installed run logged errors: $(grep '"level":"error"' run.jsonl | head -3)"
fi
# The splash led to the main scene, level 1's template was built and the run started.
for record in '"kind":"level","number":1,' '"kind":"state","state":"Gaming"' '"name":"GameScreen","op":"open"'; do
    grep -q "$record" run.jsonl || fail "no $record in the installed run's trace: $(grep -v '"kind":"sdk"' run.jsonl)"
done

# The installed content is whole: every name in it resolves (the default folder, no --assets).
code=0
"$prefix/bin/twofold" --check-assets >check.out 2>&1 || code=$?
[[ $code -eq 0 ]] || fail "--check-assets on the installed content exited with $code: $(cat check.out)"
grep -q "under $prefix/share/twofold/assets: 0 problems" check.out || fail "--check-assets: $(cat check.out)"

# The content really comes from the install tree: without its launch scene the run says so.
mv "$prefix/share/twofold/assets/Scene/Launch.json" "$scratch/Launch.json"
run --frames 5 --trace gone.jsonl >gone.out 2>&1 || true
mv "$scratch/Launch.json" "$prefix/share/twofold/assets/Scene/Launch.json"
grep -q "no scene of that name in $prefix/share/twofold/assets" gone.out || fail "the run did not read the installed content"

# --assets still wins over the installed content.
run --frames 5 --assets "$scratch/nowhere" --trace other.jsonl >other.out 2>&1 || true
grep -q -- "--assets $scratch/nowhere: no such folder" other.out || fail "--assets was not used"

# The installed validator plays a level with the installed content.
code=0
"$prefix/bin/twofold-levels" validate --levels 1-1 --runs 1 >levels.out 2>&1 || code=$?
[[ $code -eq 0 ]] || fail "twofold-levels exited with $code: $(cat levels.out)"
grep -q '^|     1 |    1 |' levels.out || fail "twofold-levels did not win level 1: $(cat levels.out)"

"$prefix/bin/twofold" prefs set Coins int 12 --data-dir "$scratch/data"
[[ "$("$prefix/bin/twofold" prefs get Coins --data-dir "$scratch/data")" == "12" ]] || fail "prefs get"

echo "check_installed: $mode $source: the installed twofold ran from another folder"
rm -rf "$scratch"
