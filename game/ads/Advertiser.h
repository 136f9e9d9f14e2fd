#pragma once
// The ad networks. The numbers are stored and compared; their order is not the order of the
// configuration letters (a, f, u).

#include <cstdint>

enum class Advertiser : std::int32_t {
    AdMob = 0,
    UnityAd = 1,
    FBAd = 2,
};

/// "AdMob", "UnityAd" or "FBAd"; the number for any other value.
const char* advertiserName(Advertiser ad);
