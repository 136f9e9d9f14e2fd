#pragma once
// The network adapter: one per ad network, a plain object created by the ad manager. The base
// behaviour of every show operation hands the task straight to the next entry, so an adapter that
// does not serve a format needs nothing for it.
//
// Contract: for every show call, an adapter either calls task->ReqNextAd() (at once, or when its
// network later reports a failure) or reports the result with OnAdCompletedSuccess when its
// network reports the show. SDK events that arrive on another thread go through AdEventQueue::post
// first. The boolean the show operations return is not read by the task.

#include <memory>

#include "engine/core/Routine.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/Advertiser.h"

class AdTask;

class AdBase {
public:
    virtual ~AdBase() = default;

    /// The adapter's network.
    virtual ::Advertiser Advertiser() const = 0;
    /// Fills the app id and unit ids for the running platform.
    virtual void InitSdkParams() = 0;
    /// The sequence that starts the network's SDK and preloads ads; the manager runs it.
    virtual engine::Routine Init() = 0;

    virtual void BeforeResetInterstitialIds(int /*param*/) {}
    virtual void ResetInterstitialIds(int /*param*/) {}
    virtual bool IsBigBannerReady() { return false; }
    virtual bool ShowBigBanner(std::shared_ptr<AdTask> task);
    virtual void HideBigBanner() {}
    /// `idIdx`: the unit index of the list entry (from 0).
    virtual bool ShowBanner(std::shared_ptr<AdTask> task, int idIdx);
    virtual void HideBanner() {}
    virtual bool ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx);
    virtual bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx);
    virtual bool IsRewardedVideoReady(AdPlacement /*placement*/) { return false; }
    virtual bool ShowRewardedInterstitialAd(std::shared_ptr<AdTask> task, int idIdx);
    virtual bool IsRewardedInterstitialReady(AdPlacement /*placement*/) { return false; }
    /// The walk gave up on this adapter's turn for `task` (its network stayed silent): forget the
    /// task wherever it is kept, so that the network's late answers reach nothing and later
    /// requests of the format are served again.
    virtual void ForgetTask(const AdTask& /*task*/) {}
    /// The manager is going away (app exit).
    virtual void OnDestroy() {}
};
