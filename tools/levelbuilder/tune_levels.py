#!/usr/bin/env python3
"""Picks the seed and danger of each generated level with the validator in the loop: a candidate
is kept only when its measured win rate at skill 0.3 falls in the band wanted for its place, the
casual bot's mean value stays within five steps of the possible value, the exact bot (skill 1)
wins it, and a ball let roll loses it. The choices go to levels/generated.json;
gen_levels.py rebuilds the same descriptions from them. Run from the repository root after a
build of twofold-levels:

    python3 tools/levelbuilder/tune_levels.py 31 40 [--bin build/release/bin/twofold-levels]

The validator's runs are deterministic (seed per level and run), so a kept level measures the
same in the catalogue's table.
"""
import argparse
import csv
import io
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import build_levels  # noqa: E402
import gen_levels  # noqa: E402

RUNS = 20


def band(n):
    """The win rate wanted at skill 0.3 (fractions): a gentle fall from about 92 % at level 6 to
    about 65 % at level 30, then 50-70 %."""
    if n <= 30:
        t = 0.92 - (n - 6) * (0.27 / 24)
        lo, hi = t - 0.08, t + 0.08
        if n >= 26:
            lo, hi = max(lo, 0.57), min(hi, 0.73)
        if (n - 1) % 5 == 0:
            hi += 0.06  # a world's first level teaches its idea on its own: a little easier
        return lo, min(hi, 1.0)
    if (n - 1) % 5 == 0:
        return 0.55, 0.72
    return 0.50, 0.70


def first_danger(n):
    if n <= 30:
        return 0.15 + 0.6 * (n - 11) / 19
    return 0.6 if (n - 1) % 5 == 0 else 0.8


def write_catalogue(count):
    rows = []
    for n in range(1, count + 1):
        rows.append(f'  {{"LevelID": {n}, "World": "World_{(n - 1) // 5 + 1}", "Folder": "Level", '
                    f'"Name": "Level_{n}", "RewardCarSkin": {[2, 3, 4, 5, 1][(n - 1) % 5]}}}')
    text = '{"type": "LevelTable_LevelDatas", "fields": {"LevelDatas": [\n' + ",\n".join(rows) + "\n]}}\n"
    with open(os.path.join(ROOT, "assets", "Table", "LevelTable_LevelDatas_a.json"), "w") as f:
        f.write(text)


def build(n):
    name = f"Level_{n}"
    with open(os.path.join(HERE, "levels", name + ".lvl")) as f:
        level = build_levels.parse(name, f.read())
    with open(os.path.join(ROOT, "assets", "Level", name + ".json"), "w") as f:
        json.dump(level.template(), f, indent=1)
        f.write("\n")


def measure(binary, first, last, skill, runs, jobs):
    out = subprocess.run([binary, "validate", "--levels", f"{first}-{last}", "--runs", str(runs), "--skill",
                          str(skill), "--csv", "-q", "-j", str(jobs), "--assets", os.path.join(ROOT, "assets")],
                         capture_output=True, text=True)
    rows = list(csv.DictReader(io.StringIO(out.stdout)))
    if not rows:
        sys.exit(f"validator gave nothing: {out.stderr}")
    return {int(r["level"]): r for r in rows}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("first", type=int)
    ap.add_argument("last", type=int)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "release", "bin", "twofold-levels"))
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    args = ap.parse_args()
    plan_path = os.path.join(HERE, "levels", "generated.json")
    plan = gen_levels.load_plan()
    count = max(args.last, max(plan) if plan else 0, 30)
    write_catalogue(count)
    state = {}
    for n in range(args.first, args.last + 1):
        p = plan.get(n, {"seed": 1000 + n, "danger": round(first_danger(n), 3)})
        state[n] = {"seed": p["seed"], "danger": p["danger"], "lo": -1.0, "hi": 2.0, "done": False, "tries": 0,
                    "best": None}
    for rnd in range(args.rounds):
        pending = [n for n, s in state.items() if not s["done"]]
        if not pending:
            break
        for n in pending:
            gen_levels.write_level(n, state[n]["seed"], state[n]["danger"])
            build(n)
        lo_n, hi_n = min(pending), max(pending)
        casual = measure(args.bin, lo_n, hi_n, 0.3, RUNS, args.jobs)
        exact = measure(args.bin, lo_n, hi_n, 1.0, 1, args.jobs)
        for n in pending:
            s = state[n]
            rate = float(casual[n]["win_rate"])
            won_exact = int(exact[n]["wins"]) == 1
            rolled = exact[n]["no_input"] == "won"
            lo, hi = band(n)
            # and the casual player keeps something of the value: not five steps below the possible
            kept_value = float(casual[n]["mean_value"]) >= int(casual[n]["possible"]) / 32
            ok = won_exact and not rolled and lo <= rate <= hi and kept_value
            print(f"round {rnd} level {n}: seed {s['seed']} danger {s['danger']:.3f}: casual {rate:.2f} "
                  f"(band {lo:.2f}-{hi:.2f}), exact {'won' if won_exact else 'LOST'}, no input {exact[n]['no_input']}"
                  f"{' KEPT' if ok else ''}", flush=True)
            if ok:
                s["done"] = True
                s["best"] = (0.0, s["seed"], s["danger"])
                continue
            miss = (0 if won_exact and not rolled else 1) + max(lo - rate, rate - hi, 0.0)
            if s["best"] is None or miss < s["best"][0]:
                s["best"] = (miss, s["seed"], s["danger"])
            s["tries"] += 1
            if not won_exact or rolled or rate < lo or not kept_value:
                s["hi"] = s["danger"]
            else:
                s["lo"] = s["danger"]
            if s["hi"] - s["lo"] < 0.04 or not won_exact and s["danger"] < 0.3 or s["tries"] >= 6:
                s["seed"] += 100
                s["lo"], s["hi"], s["tries"] = -1.0, 2.0, 0
                s["danger"] = round(first_danger(n), 3)
            else:
                s["danger"] = round((s["lo"] + s["hi"]) / 2, 3)
        for n, s in state.items():
            seed, danger = (s["best"][1], s["best"][2]) if s["done"] or s["best"] else (s["seed"], s["danger"])
            plan[n] = {"seed": seed, "danger": danger}
        with open(plan_path, "w") as f:
            json.dump({str(k): v for k, v in sorted(plan.items())}, f, indent=1)
            f.write("\n")
    left = [n for n, s in state.items() if not s["done"]]
    for n in left:  # the nearest candidate measured stays; say so
        _, seed, danger = state[n]["best"]
        gen_levels.write_level(n, seed, danger)
        build(n)
    print("not in band after every round:", left if left else "none")


if __name__ == "__main__":
    main()
