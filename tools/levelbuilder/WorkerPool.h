#pragma once
// Plays many runs in parallel worker processes. Each worker is a fork of this program made
// before any run starts; it takes one run at a time from the parent through a pipe and sends its
// result back, so a slow level never holds up the others. Results come back in the order of the
// runs asked for, whatever the number of workers: every run depends only on its own description.

#include <functional>
#include <vector>

#include "LevelRun.h"

namespace levels {

/// Plays every run with `play`, in `jobs` worker processes (1 or more); `progress(done, total)`
/// is called in this process after each finished run. A worker that dies is replaced and its run
/// is played again once; a run that kills a worker twice counts as stuck (logged on stderr).
std::vector<RunResult> playAll(const std::vector<RunSpec>& specs, int jobs,
                               const std::function<RunResult(const RunSpec&)>& play,
                               const std::function<void(int, int)>& progress);

}  // namespace levels
