#pragma once
// The adapter of the third ad network: placements under one game id, every show reported through
// one listener (this adapter). Serves banners, interstitials (the skippable video placement) and
// rewarded videos per placement; big banners and rewarded interstitials pass the task on. The
// shipped configuration does not start it; it is complete nonetheless. Every analytics ad event
// names the network "Unity Ads".
//
// A banner request blocks further banner requests until the listener reports the banner
// placement. Listener calls raised on another thread are handed to the main loop first.

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "game/ads/AdBase.h"
#include "services/adnetworks/UnityAdsListener.h"

class UnityAd : public AdBase, public services::UnityAdsListener, public std::enable_shared_from_this<UnityAd> {
public:
    /// The network's name in analytics.
    static constexpr const char* Name = "Unity Ads";

    std::string gameId = "6813527";
    std::string placementId_banner = "banner";
    std::string placementId_video = "video";
    std::map<AdPlacement, std::string> rewardIds;

    std::shared_ptr<AdTask> m_bannerTask;
    std::shared_ptr<AdTask> m_interstitialTask;
    std::shared_ptr<AdTask> m_rewardedTask;

    UnityAd();
    ~UnityAd() override;
    /// Adds the adapter to the manager's adapter classes (once).
    static void RegisterAdapter();

    ::Advertiser Advertiser() const override { return ::Advertiser::UnityAd; }
    void InitSdkParams() override;
    engine::Routine Init() override;
    bool ShowBanner(std::shared_ptr<AdTask> task, int idIdx) override;
    void HideBanner() override;
    bool ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) override;
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) override;
    bool IsRewardedVideoReady(AdPlacement placement) override;
    void ForgetTask(const AdTask& task) override;

    /// The format's placement id (the rewarded one of the placement; `idx` is not used); names
    /// units in analytics. "" when there is none.
    std::string GetPlacementId(AdPlacement placement, int idx) const;
    /// The rewarded placement id of `placement`, else the first one; "" when there is none.
    std::string GetPlacementId(AdPlacement placement) const;
    bool IsRewardPlacementId(const std::string& placementId) const;

    // The listener (raised by the SDK, on its thread)
    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, services::UnityAdsShowResult result) override;

private:
    /// The show-finished handling, on the main thread.
    void HandleDidFinish(const std::string& placementId, services::UnityAdsShowResult result);

    std::thread::id m_mainThread;
    bool m_listening = false;
};
