#pragma once
// A test ad network for the revive flow: its rewarded videos are ready when the test says so
// (each readiness poll is counted), a shown video stays "on the screen" until close() says how it
// ended, and its interstitials fill or fail as the test says and close a frame later by
// themselves.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdTask.h"

class ReviveVideoNetwork : public AdBase {
public:
    ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
    void InitSdkParams() override {}
    engine::Routine Init() override { co_return; }
    bool IsRewardedVideoReady(AdPlacement placement) override {
        askedPlacements.push_back(placement);
        askTimes.push_back(engine::World::current().time().gameTime());
        return ready;
    }
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int) override {
        ++videosAsked;
        if (!videoFills) return AdBase::ShowRewardedVideo(std::move(task), 0);  // the next network: none, so it fails
        ready = false;                                                          // the video is used up
        playing = std::move(task);
        return true;
    }
    bool ShowInterstitial(std::shared_ptr<AdTask> task, int) override {
        ++interstitialsAsked;
        if (!interstitialFills) return AdBase::ShowInterstitial(std::move(task), 0);  // fails the same way
        interstitial = std::move(task);
        return true;
    }
    /// The viewer closes the interstitial.
    void closeInterstitial() {
        if (!interstitial) return;
        interstitial->OnAdCompletedSuccess(::Advertiser::AdMob);
        interstitial.reset();
    }
    /// The viewer closes the video, after its end (`watched`) or before.
    void close(bool watched) {
        if (!playing) return;
        playing->OnAdCompletedSuccess(watched, ::Advertiser::AdMob);
        playing.reset();
    }

    bool ready = false;
    bool videoFills = true;
    int videosAsked = 0;
    bool interstitialFills = true;
    int interstitialsAsked = 0;
    std::shared_ptr<AdTask> interstitial;
    std::shared_ptr<AdTask> playing;
    std::vector<AdPlacement> askedPlacements;
    std::vector<double> askTimes;  // game seconds of each readiness poll
};
