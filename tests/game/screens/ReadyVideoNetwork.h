#pragma once
// A test ad network whose rewarded videos are always ready: a show keeps the task (the video
// plays) until close() reports how the viewer ended it.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdTask.h"

class ReadyVideoNetwork : public AdBase {
public:
    ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
    void InitSdkParams() override {}
    engine::Routine Init() override { co_return; }
    bool IsRewardedVideoReady(AdPlacement) override { return true; }
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int) override {
        playing = std::move(task);
        return true;
    }
    /// The viewer closes the video, watched to its end or not.
    void close(bool watched) {
        ASSERT_TRUE(playing);
        playing->OnAdCompletedSuccess(watched, ::Advertiser::AdMob);
        playing.reset();
    }
    std::shared_ptr<AdTask> playing;
};
