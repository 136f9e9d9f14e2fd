#pragma once
// One headless run of one catalogue level, as the validator plays it: the real program (main
// scene, controller, level, physics, screens) with the bot on the finger, or with no input at
// all (the ball rolls straight on). Its data folder is thrown away afterwards, so its stores
// skip syncing to the disk.

#include <cstdint>
#include <filesystem>

namespace levels {

/// How a run ended.
enum class Outcome : std::int32_t {
    Won = 0,
    Trap = 1,   // a trap at value 2
    Fall = 2,   // over the side of a road piece into the water
    Water = 3,  // down through open water: a gap, between a bridge's rails, a sunken platform
    Stuck = 4,  // neither won nor lost within the time limit
};
constexpr int kOutcomeCount = 5;
const char* outcomeName(Outcome o);

/// What to play.
struct RunSpec {
    std::int32_t level = 1;  // catalogue level number
    float skill = 1.0f;      // the bot's skill, 0…1
    bool noInput = false;    // no bot: nobody touches the screen
    std::uint32_t seed = 1;  // every generator of the run
};

/// What came of it. Plain data: workers send it through a pipe as it is.
struct RunResult {
    Outcome outcome = Outcome::Stuck;
    std::int32_t value = 0;     // the ball's value when the run ended
    std::int32_t possible = 0;  // the value the number balls on the road make possible, taken in order
    double seconds = 0.0;       // game seconds from the level's start to its end
};

/// Plays `run` with the content under `assets`, in the data folder `dataDir` (emptied before and
/// removed after). At most `maxSeconds` of game time from the level's start.
RunResult playLevel(const RunSpec& run, const std::filesystem::path& assets, const std::filesystem::path& dataDir,
                    double maxSeconds = 300.0);

}  // namespace levels
