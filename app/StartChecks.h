#pragma once
// The files and folders a command line names, checked before a run starts: a missing or broken
// one is a one-line error and exit code 2, never a run that quietly goes on without it.

#include <optional>
#include <ostream>

#include "app/AppOptions.h"

namespace app {

/// 2 (with "twofold: --option FILE: why" written to `err`) when a named file cannot serve; nothing when all can.
std::optional<int> checkStartFiles(const AppOptions& options, std::ostream& err);

}  // namespace app
