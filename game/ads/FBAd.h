#pragma once
// The adapter of the second ad network: banners, interstitials and rewarded videos per placement
// (big banners and rewarded interstitials pass the task on). Its ads call back through the ad
// manager's scene object. The shipped configuration does not start it and gives it empty
// placement ids, with which every load fails; it is complete nonetheless. Every analytics ad
// event names the network "fb ad".
//
// Per format it serves one task at a time: a banner request while one is open is dropped; a newer
// interstitial or rewarded task takes the older one's place. Every ShowBanner loads a new view.

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdBase.h"
#include "game/ads/AdEventQueue.h"
#include "services/adnetworks/FbAdView.h"
#include "services/adnetworks/FbInterstitialAd.h"
#include "services/adnetworks/FbRewardedVideoAd.h"

class FBAd : public AdBase, public std::enable_shared_from_this<FBAd> {
public:
    /// The network's name in analytics.
    static constexpr const char* Name = "fb ad";

    // Placement ids (InitSdkParams, Android only)
    std::vector<std::string> id_banners;
    std::vector<std::string> id_interstitials;
    std::map<AdPlacement, std::vector<std::string>> rewardIds;

    // The SDK's ad objects
    std::vector<std::shared_ptr<services::FbAdView>> banners;  // a slot per banner index; empty slots allowed
    std::vector<std::shared_ptr<services::FbInterstitialAd>> interstitialAds;
    std::map<AdPlacement, std::vector<std::shared_ptr<services::FbRewardedVideoAd>>> rewards;

    std::shared_ptr<AdTask> m_bannerTask;
    std::shared_ptr<AdTask> m_interstitialTask;
    std::shared_ptr<AdTask> m_rewardedTask;

    FBAd();
    /// Adds the adapter to the manager's adapter classes (once).
    static void RegisterAdapter();

    ::Advertiser Advertiser() const override { return ::Advertiser::FBAd; }
    void InitSdkParams() override;
    engine::Routine Init() override;
    bool ShowBanner(std::shared_ptr<AdTask> task, int idIdx) override;
    void HideBanner() override;
    bool ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) override;
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) override;
    bool IsRewardedVideoReady(AdPlacement placement) override;
    void ForgetTask(const AdTask& task) override;
    void OnDestroy() override;

    /// The id at `idx` of the format's (or placement's) list; "" when out of range.
    std::string GetPlacementId(AdPlacement placement, int idx) const;
    /// One interstitial per id, registered with the manager's object, handlers set.
    void InitInterstitial();
    /// Loads every interstitial that is not valid.
    void LoadInterstitial();
    /// One rewarded video per id, registered, handlers set, loading.
    std::vector<std::shared_ptr<services::FbRewardedVideoAd>> InitRewardedVideoOne(
        AdPlacement adsPos, const std::vector<std::string>& rewardedvideo_placement_ids);

private:
    bool isAndroid() const;
    template <class... Args, class F>
    std::function<void(Args...)> onMain(F handler) {
        return onMainThread<Args...>(std::weak_ptr<FBAd>(weak_from_this()), m_mainThread, handler);
    }

    std::thread::id m_mainThread;
};
