#pragma once
// The second network's interstitial: shown once when valid; it logs its impression, may be
// clicked, and closes.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/FbAdObject.h"

namespace services {

class FbInterstitialAd : public FbAdObject {
public:
    static std::shared_ptr<FbInterstitialAd> Create(std::string placementId);

    std::function<void()> DidClose;

    /// Shows a valid ad; false (and nothing happens) otherwise.
    bool Show();

private:
    explicit FbInterstitialAd(std::string placementId) : FbAdObject(std::move(placementId)) {}
};

}  // namespace services
