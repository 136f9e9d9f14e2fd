#pragma once
// Where in the game an ad is asked for. Banner and Interstitial only select configuration and unit
// lists; rewarded requests carry their placement in the task.

#include <cstdint>

enum class AdPlacement : std::int32_t {
    Banner = 0,
    Interstitial = 1,
    SkipReward = 2,
    Revive = 3,
    Coin = 4,
    CarSkin = 5,
    ShopVideo = 6,
};

/// The placement's name ("SkipReward"); the number for any other value.
const char* adPlacementName(AdPlacement placement);
