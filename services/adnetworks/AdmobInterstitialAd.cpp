#include "services/adnetworks/AdmobInterstitialAd.h"

#include "services/adnetworks/AdmobSdk.h"

namespace services {

std::shared_ptr<AdmobInterstitialAd> AdmobInterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<AdmobInterstitialAd>(new AdmobInterstitialAd(std::move(unitId)));
}

void AdmobInterstitialAd::Show() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || !beginShow()) return;
    // The handlers are read when the events come; the step keeps this ad alive meanwhile.
    AdSandbox::ShowSteps steps;
    steps.opened = step("opening", [this] {
        if (OnAdOpening) OnAdOpening();
    });
    steps.clicked = step("leavingApplication", [this] {
        if (OnAdLeavingApplication) OnAdLeavingApplication();
    });
    steps.closed = step("closed", [this] {
        if (OnAdClosed) OnAdClosed();
    });
    sdk->sandbox().play(unitId(), false, std::move(steps));
}

}  // namespace services
