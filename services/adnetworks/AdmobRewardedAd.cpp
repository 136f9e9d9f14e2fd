/*
 * Turns a loaded rewarded ad into the three stages the sandbox plays: opened, rewarded and closed.
 * The base class's beginShow decides whether the ad may show, and its step wraps each stage so
 * that it reaches a living, undestroyed ad only.
 */
#include "services/adnetworks/AdmobRewardedAd.h"

#include "services/adnetworks/AdmobSdk.h"

namespace services {

std::shared_ptr<AdmobRewardedAd> AdmobRewardedAd::Create(std::string unitId) {
    return std::shared_ptr<AdmobRewardedAd>(new AdmobRewardedAd(std::move(unitId)));
}

void AdmobRewardedAd::Show() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || !beginShow()) return;
    AdSandbox::ShowSteps steps;
    steps.opened = step("opening", [this] {
        if (OnAdOpening) OnAdOpening();
    });
    steps.rewarded = step("userEarnedReward", [this] {
        if (OnUserEarnedReward) OnUserEarnedReward(sandboxReward());
    });
    steps.closed = step("closed", [this] {
        if (OnAdClosed) OnAdClosed();
    });
    sdk->sandbox().play(unitId(), true, std::move(steps));
}

}  // namespace services
