#pragma once
// `twofold --check-assets [--assets DIR]`: the content check (engine/core/ContentCheck.h) over a
// headless run of the whole game, so that every type the game registers is known. The player's
// data folder is never touched: the run keeps its data in a temporary folder.

#include <ostream>

#include "app/AppOptions.h"

namespace app {

/// Prints one line per problem ("<file>: <what>") to `out` and a count; 0 when the content is
/// sound, 1 when anything resolves to nothing.
int runAssetCheck(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
