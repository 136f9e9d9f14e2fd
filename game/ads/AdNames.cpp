// Names of the advertising enumerations, as the log and the trace write them.
#include <string>

#include "game/ads/AdPlacement.h"
#include "game/ads/AdType.h"
#include "game/ads/Advertiser.h"

namespace {

// All three name functions share this one buffer per thread, so the returned pointer holds its
// text only until the next unlisted value is named on the same thread. Copy the text before naming
// another.
const char* numberText(std::int32_t value) {
    // Out-of-range values are programming errors elsewhere; name them by number, kept alive here.
    thread_local std::string text;
    text = std::to_string(value);
    return text.c_str();
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new format
// without a name. An unlisted value such as 7 falls through to the number and yields "7".
const char* adTypeName(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::BigBanner:
            return "BigBanner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::RewardedInterstitial:
            return "RewardedInterstitial";
    }
    return numberText(static_cast<std::int32_t>(type));
}

const char* adPlacementName(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::Banner:
            return "Banner";
        case AdPlacement::Interstitial:
            return "Interstitial";
        case AdPlacement::SkipReward:
            return "SkipReward";
        case AdPlacement::Revive:
            return "Revive";
        case AdPlacement::Coin:
            return "Coin";
        case AdPlacement::CarSkin:
            return "CarSkin";
        case AdPlacement::ShopVideo:
            return "ShopVideo";
    }
    return numberText(static_cast<std::int32_t>(placement));
}

// In the trace of a failed request this name says little: a walk that ran out of networks reports
// AdMob whichever networks it had asked.
const char* advertiserName(Advertiser ad) {
    switch (ad) {
        case Advertiser::AdMob:
            return "AdMob";
        case Advertiser::UnityAd:
            return "UnityAd";
        case Advertiser::FBAd:
            return "FBAd";
    }
    return numberText(static_cast<std::int32_t>(ad));
}
