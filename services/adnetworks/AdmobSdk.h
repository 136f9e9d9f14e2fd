#pragma once
// Stand-in for the first network's SDK: its start-up and the screen facts its ads are sized by.
// Its ad objects (AdmobBannerView, AdmobInterstitialAd, AdmobRewardedAd,
// AdmobRewardedInterstitialAd) reach the network through instance(); without an installed SDK
// they never load. Main thread only.

#include <functional>

#include "services/adnetworks/AdSandbox.h"
#include "services/adnetworks/AdmobTypes.h"

namespace services {

class AdmobSdk {
public:
    /// The network's name in traces and analytics.
    static constexpr const char* kNetwork = "admob";
    /// The mediation adapter class that fills every ad of the sandbox.
    static constexpr const char* kAdapterClassName = "AdmobSandboxAdapter";

    /// The sandbox must outlive the SDK.
    explicit AdmobSdk(AdSandbox& sandbox) : m_sandbox(sandbox) {}
    ~AdmobSdk();
    AdmobSdk(const AdmobSdk&) = delete;
    AdmobSdk& operator=(const AdmobSdk&) = delete;

    /// The SDK the game's ad objects talk to; null until the program installs one.
    static AdmobSdk* instance();
    /// Installs the SDK (null removes it). An SDK that is destroyed removes itself.
    static void setInstance(AdmobSdk* sdk);

    AdSandbox& sandbox() { return m_sandbox; }

    /// Starts the SDK; `onComplete` gets each mediation adapter's state a moment later.
    void Initialize(std::function<void(const AdmobInitializationStatus&)> onComplete);
    bool initialized() const { return m_initialized; }

    /// Screen pixels per density-independent unit (1 on a plain desktop window).
    static float DeviceScale();
    /// The screen's width in density-independent units.
    static int ScreenWidthDp();

private:
    AdSandbox& m_sandbox;
    bool m_initialized = false;
};

}  // namespace services
