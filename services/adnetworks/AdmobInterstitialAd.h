#pragma once
// The first network's interstitial: created for a unit, loaded (it may not fill), shown once,
// destroyed. A loaded ad expires an hour after it loaded. A shown ad raises opening, leaving the
// application when the viewer taps it, and closed. Handlers are raised on the unit's thread.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdmobTypes.h"

namespace services {

class AdmobInterstitialAd : public std::enable_shared_from_this<AdmobInterstitialAd> {
public:
    /// Seconds a loaded ad stays showable.
    static constexpr double kExpirySeconds = 3600.0;

    static std::shared_ptr<AdmobInterstitialAd> Create(std::string unitId);

    // Events
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    // Operations
    void LoadAd();
    /// Loaded, not yet shown, not expired, not destroyed.
    bool IsLoaded() const;
    /// Shows a loaded ad; does nothing otherwise.
    void Show();
    void Destroy();
    AdmobResponseInfo GetResponseInfo() const;

    const std::string& unitId() const { return m_unit; }

private:
    explicit AdmobInterstitialAd(std::string unitId) : m_unit(std::move(unitId)) {}

    std::string m_unit;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_destroyed = false;
    double m_loadedAt = 0.0;
};

}  // namespace services
