#pragma once
// Reads the command line into AppOptions. The only file that includes CLI11 (it is slow to compile).

#include <ostream>
#include <variant>

#include "app/AppOptions.h"

namespace app {

/// Either the options of a run, or the exit code to stop with at once (help, version, bad arguments).
using ParseResult = std::variant<AppOptions, int>;

/// Parses argv. Help and version go to `out` (exit 0); a bad argument prints one error line and
/// the usage to `err` (exit 2).
ParseResult parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// The default data folder: $XDG_DATA_HOME/twofold, else ~/.local/share/twofold.
std::filesystem::path defaultDataDir();

}  // namespace app
