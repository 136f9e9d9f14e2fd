#pragma once
// Where the play stands: the hall (level list), a playable level, or a finished run whose closing
// sequence is running. Stored as a 32-bit integer.

#include <cstdint>
#include <string_view>

enum class GameState : std::int32_t {
    Hall = 0,    // the start screen with the level list
    Gaming = 1,  // a level is loaded and playable
    Result = 2,  // the run is over and its closing sequence is running
};

/// "Hall", "Gaming" or "Result".
std::string_view gameStateName(GameState state);
