#pragma once
// The format of an ad request.

#include <cstdint>

enum class AdType : std::int32_t {
    Banner = 0,
    BigBanner = 1,
    Interstitial = 2,
    RewardedVideo = 3,
    RewardedInterstitial = 4,
};

/// "Banner", "BigBanner", "Interstitial", "RewardedVideo", "RewardedInterstitial"; the number for
/// any other value.
const char* adTypeName(AdType type);
