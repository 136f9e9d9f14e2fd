#pragma once
// The one place that puts the game's process-wide mutable state back as it is at process start:
// the service locator's services and start-up flags, the random tools' shared generator, the
// advertising switches, the remote configuration's state, the advertising log's switches and the
// analytics wrapper's flag.
// A program that runs the game more than once in one process (tests, benchmarks) calls it
// before and after each run instead of resetting these one by one; a new static that a run
// changes belongs here.

namespace GGame {

class GameStatics {
public:
    /// Every value listed above back to its value at process start.
    static void Reset();
};

/// Resets the game's state when made and again when it goes. Declared before the owner of a run
/// (a test fixture's Host), it makes each run in the process start and end as at process start.
class GameStaticsScope {
public:
    GameStaticsScope() { GameStatics::Reset(); }
    ~GameStaticsScope() { GameStatics::Reset(); }
    GameStaticsScope(const GameStaticsScope&) = delete;
    GameStaticsScope& operator=(const GameStaticsScope&) = delete;
};

}  // namespace GGame
