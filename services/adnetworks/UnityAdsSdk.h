#pragma once
// Stand-in for the third network's SDK: placements under one game id and one set of listeners.
// After initialising, the SDK caches every placement it is asked to load or asked about, and
// tries a placement that did not fill again 30 seconds later. A shown placement reports its start
// and its end (finished when watched to the end, skipped when closed early) to the listeners; the
// banner placement reports a finished show once it is on the screen. Main thread only; the
// events come on the unit's thread.

#include <map>
#include <string>
#include <vector>

#include "services/adnetworks/AdSandbox.h"
#include "services/adnetworks/UnityAdsListener.h"

namespace services {

enum class UnityBannerPosition { TopCenter, BottomCenter };

class UnityAdsSdk {
public:
    /// The network's name in traces and analytics.
    static constexpr const char* kNetwork = "Unity Ads";
    /// Seconds before a placement that did not fill is tried again.
    static constexpr double kRetrySeconds = 30.0;
    /// The banner's size in density-independent units.
    static constexpr int kBannerWidth = 320;
    static constexpr int kBannerHeight = 50;

    /// `supported`: whether the SDK runs on this device (phones only).
    UnityAdsSdk(AdSandbox& sandbox, bool supported);
    ~UnityAdsSdk();
    UnityAdsSdk(const UnityAdsSdk&) = delete;
    UnityAdsSdk& operator=(const UnityAdsSdk&) = delete;

    static UnityAdsSdk* instance();
    static void setInstance(UnityAdsSdk* sdk);

    AdSandbox& sandbox() { return m_sandbox; }

    // Start-up
    bool IsSupported() const { return m_supported; }
    /// Starts the SDK for `gameId`; it counts as initialised after a short while.
    void Initialize(const std::string& gameId);
    bool IsInitialized() const { return m_initialized; }
    const std::string& gameId() const { return m_gameId; }
    /// The listener must be removed before it is destroyed.
    void AddListener(UnityAdsListener* listener);
    void RemoveListener(UnityAdsListener* listener);

    // Placements
    void Load(const std::string& placementId);
    /// Whether the placement has an ad ready; asking about a new placement starts caching it.
    bool IsReady(const std::string& placementId);
    /// Shows the placement with the default options.
    void Show(const std::string& placementId);

    // The banner
    void SetBannerPosition(UnityBannerPosition position) { m_bannerPosition = position; }
    UnityBannerPosition bannerPosition() const { return m_bannerPosition; }
    void ShowBanner(const std::string& placementId);
    /// Takes the banner off the screen without destroying it.
    void HideBanner();
    bool bannerOnScreen() const { return m_bannerShown; }

private:
    struct Placement {
        bool ready = false;
        bool loading = false;
    };
    void cache(const std::string& placementId);
    void toListeners(const std::string& placementId, const char* event,
                     const std::function<void(UnityAdsListener&)>& call);
    void finish(const std::string& placementId, UnityAdsShowResult result);

    AdSandbox& m_sandbox;
    bool m_supported;
    bool m_initialized = false;
    bool m_initializing = false;
    std::string m_gameId;
    std::vector<UnityAdsListener*> m_listeners;
    std::map<std::string, Placement, std::less<>> m_placements;
    std::vector<std::string> m_wanted;  // loads asked for before the SDK was up
    UnityBannerPosition m_bannerPosition = UnityBannerPosition::BottomCenter;
    bool m_bannerShown = false;
    std::string m_bannerPlacement;
};

}  // namespace services
