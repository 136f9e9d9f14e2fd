#pragma once
// The second network's banner view: created for a placement id with the 50-unit-high banner size,
// registered with the scene object that receives its callbacks, loaded, shown at the bottom,
// disposed. A loaded view logs its impression once on the screen and may be clicked.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ObjectRef.h"

namespace services {

class FbAdView : public std::enable_shared_from_this<FbAdView> {
public:
    /// The network's banner height, in density-independent units.
    static constexpr int kBannerHeight50 = 50;

    static std::shared_ptr<FbAdView> Create(std::string placementId, int height = kBannerHeight50);
    ~FbAdView();

    // Events
    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string& error)> AdViewDidFailWithError;
    std::function<void()> AdViewWillLogImpression;
    std::function<void()> AdViewDidClick;

    // Operations
    void Register(const engine::GameObject* owner);
    void LoadAd();
    /// Puts the loaded view at the bottom of the screen; false when it has not loaded.
    bool Show();
    void Dispose();

    const std::string& placementId() const { return m_placement; }
    bool isOnScreen() const { return m_shown && m_loaded && !m_disposed; }

private:
    FbAdView(std::string placementId, int height);
    void raise(const char* event, const std::function<void()>& handler);
    void clicked();

    std::string m_placement;
    int m_height;
    int m_id;
    engine::ObjectRef m_owner;
    bool m_registered = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_disposed = false;
};

}  // namespace services
