/*
 * Plays a valid rewarded video once: beginShow uses up the load, then the sandbox receives a
 * closure for each stage of the show. They are built with the base class's step, so they stay
 * silent once the ad is disposed or its scene object is gone.
 */
#include "services/adnetworks/FbRewardedVideoAd.h"

#include "services/adnetworks/FbAdSdk.h"

namespace services {

std::shared_ptr<FbRewardedVideoAd> FbRewardedVideoAd::Create(std::string placementId) {
    return std::shared_ptr<FbRewardedVideoAd>(new FbRewardedVideoAd(std::move(placementId)));
}

bool FbRewardedVideoAd::Show() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || !beginShow()) return false;
    AdSandbox::ShowSteps steps;
    steps.opened = step("willLogImpression", [this] {
        if (WillLogImpression) WillLogImpression();
    });
    steps.clicked = step("didClick", [this] {
        if (DidClick) DidClick();
    });
    auto complete = step("complete", [this] {
        if (Complete) Complete();
    });
    auto succeed = step("didSucceed", [this] {
        if (DidSucceed) DidSucceed();
    });
    // One stage raises two events in this order. Each step checks the ad separately, so disposing
    // it in the Complete handler suppresses DidSucceed.
    steps.rewarded = [complete, succeed] {
        complete();
        succeed();
    };
    steps.closed = step("didClose", [this] {
        if (DidClose) DidClose();
    });
    sdk->sandbox().play(placementId(), true, std::move(steps));
    return true;
}

}  // namespace services
