#pragma once
// The first network's banner view: created for a unit, size and position, loaded, shown and
// hidden, destroyed. A new view is visible; it appears once it has loaded. A loaded view
// refreshes itself every 60 seconds while it is visible, raising loaded (or failed to load)
// again. Tapping it (the viewer rule "tap", or the person at the window) raises opening, leaving
// the application and, on the way back, closed. Handlers are set by the owner and raised on the
// unit's thread.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdmobTypes.h"

namespace services {

class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
public:
    /// Seconds between two refreshes of a loaded view.
    static constexpr double kRefreshSeconds = 60.0;

    static std::shared_ptr<AdmobBannerView> Create(std::string unitId, AdmobAdSize size, AdmobAdPosition position);
    ~AdmobBannerView();

    // Events
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;  // the user tapped the banner
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    // Operations
    /// Loads an ad with the default request; the answer comes through the events.
    void LoadAd();
    void Show();
    void Hide();
    /// The view is gone: no more events, off the screen.
    void Destroy();
    /// The loaded ad's size on the screen, in pixels (the requested size before a load).
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    AdmobResponseInfo GetResponseInfo() const;

    const std::string& unitId() const { return m_unit; }
    bool isLoaded() const { return m_loaded; }
    bool isVisible() const { return m_visible; }
    /// Loaded, visible and not destroyed: on the screen.
    bool isOnScreen() const { return m_loaded && m_visible && !m_destroyed; }
    AdmobAdPosition position() const { return m_position; }

private:
    AdmobBannerView(std::string unitId, AdmobAdSize size, AdmobAdPosition position);
    void answer(bool filled);
    void scheduleRefresh();
    void updateScreen();
    void tapped();

    std::string m_unit;
    AdmobAdSize m_size;
    AdmobAdPosition m_position;
    int m_id;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_visible = true;
    bool m_destroyed = false;
    bool m_tapScheduled = false;
    std::uint64_t m_refreshGeneration = 0;
};

}  // namespace services
