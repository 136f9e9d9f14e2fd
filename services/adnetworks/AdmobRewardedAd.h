#pragma once
// The first network's rewarded ad: created for a unit, loaded, shown once. A shown ad raises
// opening, user earned reward when the viewer watched it to the end (before or after closed, as
// the unit's rule says), and closed. A loaded ad expires an hour after it loaded. Handlers are
// raised on the unit's thread.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdmobTypes.h"

namespace services {

class AdmobRewardedAd : public std::enable_shared_from_this<AdmobRewardedAd> {
public:
    static constexpr double kExpirySeconds = 3600.0;
    /// What every rewarded ad of the sandbox grants.
    static AdmobReward sandboxReward() { return {"coins", 10.0}; }

    static std::shared_ptr<AdmobRewardedAd> Create(std::string unitId);

    // Events
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void(const AdmobReward& reward)> OnUserEarnedReward;

    // Operations
    void LoadAd();
    bool IsLoaded() const;
    void Show();
    void Destroy();
    AdmobResponseInfo GetResponseInfo() const;

    const std::string& unitId() const { return m_unit; }

private:
    explicit AdmobRewardedAd(std::string unitId) : m_unit(std::move(unitId)) {}

    std::string m_unit;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_destroyed = false;
    double m_loadedAt = 0.0;
};

}  // namespace services
