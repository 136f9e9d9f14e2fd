#pragma once
// Stand-in for the second network's SDK. Its ad objects (FbInterstitialAd, FbRewardedVideoAd,
// FbAdView) reach the network through instance(); without an installed SDK they never load. Ads
// registered with a scene object raise their events only while that object lives, as the real
// SDK calls back through it. Main thread only.

#include <string>

#include "engine/core/ObjectRef.h"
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

    /// The error text of a load that did not fill.
    static std::string loadError(const std::string& placementId) {
        return placementId.empty() ? "Invalid placement id" : "No fill";
    }
    /// Whether an ad registered with `owner` (or with nothing) may still call back.
    static bool ownerAlive(const engine::ObjectRef& owner, bool registered) { return !registered || owner.alive(); }

private:
    AdSandbox& m_sandbox;
};

}  // namespace services
