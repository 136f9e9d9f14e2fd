#pragma once
// The first network's rewarded interstitial: loaded through LoadAd with a completion handler that
// receives the ad or an error text, then shown once with a reward handler. A shown ad raises
// presented and its paid event, calls the reward handler when watched to the end, and raises
// dismissed; an ad that can no longer show (expired) raises failed to present.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdmobTypes.h"

namespace services {

class AdmobRewardedInterstitialAd : public std::enable_shared_from_this<AdmobRewardedInterstitialAd> {
public:
    static constexpr double kExpirySeconds = 3600.0;

    using LoadHandler = std::function<void(std::shared_ptr<AdmobRewardedInterstitialAd> ad, const std::string& error)>;
    /// Loads an ad of `unitId` with the default request; `done` gets the ad, or null and an error text.
    static void LoadAd(const std::string& unitId, LoadHandler done);

    // Events
    std::function<void(const std::string& message)> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void()> OnPaidEvent;

    /// Shows the ad; `onReward` gets the reward when the viewer earned it.
    void Show(std::function<void(const AdmobReward& reward)> onReward);
    void Destroy();

    const std::string& unitId() const { return m_unit; }

private:
    explicit AdmobRewardedInterstitialAd(std::string unitId, double loadedAt)
        : m_unit(std::move(unitId)), m_loadedAt(loadedAt) {}

    std::string m_unit;
    double m_loadedAt = 0.0;
    bool m_shown = false;
    bool m_destroyed = false;
};

}  // namespace services
