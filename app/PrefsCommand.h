#pragma once
// `twofold prefs dump|get KEY|set KEY int|string VALUE|delete KEY`: the supported way to look at
// or seed a player's preference store. `get` prints the bare value (as `git config --get` does);
// `dump` prints key<TAB>int|string<TAB>value lines, escaped so that each entry stays on one line.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// Runs one prefs command over the store in `dataDir`; returns the process exit code
/// (0 done, 1 key not found for get, 2 bad arguments, 3 the change could not be saved or, for
/// dump and get, the store could not be read as it was: its errors are written to `err`).
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err);

}  // namespace app
