#include "services/adnetworks/FbInterstitialAd.h"

#include "services/adnetworks/FbAdSdk.h"

namespace services {

std::shared_ptr<FbInterstitialAd> FbInterstitialAd::Create(std::string placementId) {
    return std::shared_ptr<FbInterstitialAd>(new FbInterstitialAd(std::move(placementId)));
}

bool FbInterstitialAd::Show() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || !beginShow()) return false;
    // The handlers are read when the events come; the step keeps this ad alive meanwhile.
    AdSandbox::ShowSteps steps;
    steps.opened = step("willLogImpression", [this] {
        if (WillLogImpression) WillLogImpression();
    });
    steps.clicked = step("didClick", [this] {
        if (DidClick) DidClick();
    });
    steps.closed = step("didClose", [this] {
        if (DidClose) DidClose();
    });
    sdk->sandbox().play(placementId(), false, std::move(steps));
    return true;
}

}  // namespace services
