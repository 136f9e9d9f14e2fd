#pragma once
// The result of every ad request: (isReqSucc, isRewarded, ad).
//   isReqSucc  some network showed the ad (banners: loaded and showed, or the user tapped it)
//   isRewarded a rewarded format whose network reported the reward earned
//   ad         the network that served; AdMob (meaningless) on failure

#include <functional>

#include "game/ads/Advertiser.h"

using AdCallback = std::function<void(bool isReqSucc, bool isRewarded, Advertiser ad)>;
