#pragma once
// The adapter of the first ad network, the one that runs with the shipped configuration. It
// serves every format: an adaptive banner at the bottom, a 300 × 250 big banner (Admob_BigBanner),
// interstitials, rewarded videos and rewarded interstitials per placement. It preloads
// interstitials and rewarded ads, shows what is loaded when a task asks, passes the task on when
// nothing is, reloads after every close, and reports every step to analytics under "admob".
//
// Per format it serves one task at a time: a banner request while one is open is dropped (it
// never calls back); for the other formats a newer task takes the older one's place. SDK events
// raised on another thread are handed to the main loop first.

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdBase.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/Admob_BigBanner.h"
#include "services/adnetworks/AdmobBannerView.h"
#include "services/adnetworks/AdmobInterstitialAd.h"
#include "services/adnetworks/AdmobRewardedAd.h"
#include "services/adnetworks/AdmobRewardedInterstitialAd.h"
#include "services/adnetworks/AdmobTypes.h"

class AdMob : public AdBase, public std::enable_shared_from_this<AdMob> {
public:
    /// The network's name in analytics.
    static constexpr const char* Name = "admob";

    // Unit ids (filled by InitSdkParams on Android only)
    std::string appid;
    std::vector<std::string> unitid_banners;
    std::string unitid_big_banner;
    std::vector<std::string> interstitialIds;
    std::map<AdPlacement, std::vector<std::string>> rewardUnitIds;
    std::map<AdPlacement, std::string> rewardedInterstitialUnitIds;

    // The SDK's ad objects
    std::vector<std::shared_ptr<services::AdmobBannerView>> banners;  // index = IdIdx
    std::vector<std::shared_ptr<services::AdmobInterstitialAd>> interstitials;
    std::map<AdPlacement, std::vector<std::shared_ptr<services::AdmobRewardedAd>>> rewards;
    std::map<AdPlacement, std::shared_ptr<services::AdmobRewardedInterstitialAd>> rewardedInterstitialAds;

    // The task each format serves now (empty when none)
    std::shared_ptr<AdTask> m_bannerTask;
    std::shared_ptr<AdTask> m_interstitialTask;
    std::shared_ptr<AdTask> m_rewardedTask;
    std::shared_ptr<AdTask> m_rewardedInterstitialTask;
    std::shared_ptr<Admob_BigBanner> m_bigBanner;
    /// The banner view that loaded last; empty until a banner has loaded.
    std::shared_ptr<services::AdmobBannerView> m_currentBannerView;

    AdMob();
    /// Adds the adapter to the manager's adapter classes (once).
    static void RegisterAdapter();

    // The adapter's operations
    ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
    void InitSdkParams() override;
    engine::Routine Init() override;
    void ResetInterstitialIds(int param) override;
    bool IsBigBannerReady() override;
    bool ShowBigBanner(std::shared_ptr<AdTask> task) override;
    void HideBigBanner() override;
    bool ShowBanner(std::shared_ptr<AdTask> task, int idIdx) override;
    void HideBanner() override;
    bool ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) override;
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) override;
    bool IsRewardedVideoReady(AdPlacement placement) override;
    bool ShowRewardedInterstitialAd(std::shared_ptr<AdTask> task, int idIdx) override;
    bool IsRewardedInterstitialReady(AdPlacement placement) override;
    void ForgetTask(const AdTask& task) override;
    void OnDestroy() override;

    // Own operations
    /// Replaces every unit id by the network's public sample unit of its format.
    void SetSdkParamsDebug();
    /// The unit id at `idx` of the format's (or placement's) list; "" when out of range. Names
    /// units in analytics.
    std::string GetPlacementId(AdPlacement placement, int idx) const;
    void OnInitComplete(const services::AdmobInitializationStatus& status);
    /// Throws every interstitial away and loads new ones.
    void RequestInterstitial();
    void RequestRewardAd(AdPlacement placement);
    void RequestRewardedInterstitialAd(AdPlacement placement);

private:
    bool isAndroid() const;
    /// Wraps an SDK event handler so that it runs on the main thread (events raised on another
    /// thread go through the hand-over queue), and not at all once this adapter is gone.
    template <class... Args, class F>
    std::function<void(Args...)> onMain(F handler) {
        return onMainThread<Args...>(std::weak_ptr<AdMob>(weak_from_this()), m_mainThread, handler);
    }
    void attachBannerHandlers(const std::shared_ptr<services::AdmobBannerView>& view, int idIdx);
    void attachRewardHandlers(const std::shared_ptr<services::AdmobRewardedAd>& ad, AdPlacement placement, int slot);

    std::thread::id m_mainThread;
    /// The banner view whose load the open banner task waits for.
    std::weak_ptr<services::AdmobBannerView> m_bannerTaskView;
    /// A rewarded-interstitial load in flight per placement: its number and when it started (real s).
    struct Load {
        std::uint64_t serial = 0;
        double startedAt = 0.0;
    };
    std::map<AdPlacement, Load> m_rewardedInterstitialLoading;
    std::uint64_t m_loadSerial = 0;
};
