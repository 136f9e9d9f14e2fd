#pragma once
// Stand-in for the second network's SDK. Its ad objects (FbAdObject: FbInterstitialAd,
// FbRewardedVideoAd, FbAdView) reach the network through instance(); without an installed SDK
// they never load. Main thread only.

#include "services/adnetworks/AdSandbox.h"

namespace services {

class FbAdSdk {
public:
    /// The network's name in traces and analytics.
    static constexpr const char* kNetwork = "fb ad";
    /// Seconds a loaded interstitial or rewarded video stays valid.
    static constexpr double kExpirySeconds = 3600.0;

    /// The sandbox must outlive the SDK.
    explicit FbAdSdk(AdSandbox& sandbox) : m_sandbox(sandbox) {}
    ~FbAdSdk();
    FbAdSdk(const FbAdSdk&) = delete;
    FbAdSdk& operator=(const FbAdSdk&) = delete;

    static FbAdSdk* instance();
    /// Installs the SDK (null removes it). An SDK that is destroyed removes itself.
    static void setInstance(FbAdSdk* sdk);

    AdSandbox& sandbox() { return m_sandbox; }

private:
    AdSandbox& m_sandbox;
};

}  // namespace services
