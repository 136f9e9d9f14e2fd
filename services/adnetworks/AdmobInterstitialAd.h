#pragma once
// The first network's interstitial. A shown ad raises opening, leaving the application when the
// viewer taps it, and closed.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdmobFullScreenAd.h"

namespace services {

class AdmobInterstitialAd : public AdmobFullScreenAd {
public:
    static std::shared_ptr<AdmobInterstitialAd> Create(std::string unitId);

    /// The viewer tapped the ad.
    std::function<void()> OnAdLeavingApplication;

    /// Shows a loaded ad; does nothing otherwise.
    void Show();

private:
    explicit AdmobInterstitialAd(std::string unitId) : AdmobFullScreenAd(std::move(unitId)) {}
};

}  // namespace services
