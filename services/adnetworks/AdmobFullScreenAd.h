#pragma once
// What the first network's interstitials and rewarded ads share: created for a unit, loaded (one
// load at a time; it may not fill), shown once, expired an hour after it loaded, destroyed. A
// shown ad raises opening and, at its end, closed. Handlers are set by the owner and raised on
// the unit's thread.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdSandbox.h"
#include "services/adnetworks/AdmobTypes.h"

namespace services {

class AdmobFullScreenAd : public std::enable_shared_from_this<AdmobFullScreenAd> {
public:
    /// Seconds a loaded ad stays showable.
    static constexpr double kExpirySeconds = 3600.0;

    virtual ~AdmobFullScreenAd() = default;

    // Events
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    // Operations
    /// Loads an ad with the default request; the answer comes through the events.
    void LoadAd();
    /// Loaded, not yet shown, not expired, not destroyed.
    bool IsLoaded() const;
    /// The ad is gone: no more events.
    void Destroy();
    AdmobResponseInfo GetResponseInfo() const;

    const std::string& unitId() const { return m_unit; }

protected:
    explicit AdmobFullScreenAd(std::string unitId) : m_unit(std::move(unitId)) {}
    /// A loaded ad is used up by its show: true (and the ad is no longer loaded) when it could show.
    bool beginShow();
    /// A show step that raises `event` and runs `handler` (read when the event comes), as long as
    /// the ad lives and is not destroyed.
    std::function<void()> step(const char* event, std::function<void()> handler);

private:
    std::string m_unit;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_destroyed = false;
    double m_loadedAt = 0.0;
};

}  // namespace services
