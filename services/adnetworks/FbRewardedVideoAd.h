#pragma once
// The second network's rewarded video: like its interstitial, plus complete (the video was
// watched to the end) and did succeed (the reward was confirmed), both raised only when the viewer
// watched to the end, before did close (or after it, as the unit's rule says).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ObjectRef.h"

namespace services {

class FbRewardedVideoAd : public std::enable_shared_from_this<FbRewardedVideoAd> {
public:
    static std::shared_ptr<FbRewardedVideoAd> Create(std::string placementId);

    // Events
    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdComplete;
    std::function<void()> RewardedVideoAdDidSucceed;
    std::function<void()> RewardedVideoAdDidClose;

    // Operations
    void Register(const engine::GameObject* owner);
    void LoadAd();
    bool IsValid() const;
    bool Show();
    void Dispose();

    const std::string& placementId() const { return m_placement; }

private:
    explicit FbRewardedVideoAd(std::string placementId) : m_placement(std::move(placementId)) {}
    void raise(const char* event, const std::function<void()>& handler);

    std::string m_placement;
    engine::ObjectRef m_owner;
    bool m_registered = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_disposed = false;
    double m_loadedAt = 0.0;
};

}  // namespace services
