/*
 * Checks how an AdTask walks a list of network entries and delivers a single result. ReqNextAd
 * schedules the next entry, each failing entry costs one frame, and the first outcome finishes the
 * task; the callback runs a frame later, never inside the request or the network's report. The
 * scripted networks fail unless a test sets another reply, and a silent one keeps its task in held
 * so that the test can report on it later. A guard on real time moves the walk past a network that
 * says nothing.
 */
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tests/game/ads/AdsFixture.h"

namespace {

class AdTasks : public AdsFixture {};

// Each entry's unit index is its position in the list, so two adapters get units 0 and 1. An empty
// list gives a walk with nobody to ask.
std::shared_ptr<std::vector<AdShow>> listOf(std::initializer_list<std::shared_ptr<AdBase>> adapters) {
    auto list = std::make_shared<std::vector<AdShow>>();
    int unit = 0;
    for (const auto& a : adapters)
        list->push_back(AdShow{a, unit++});
    return list;
}

}  // namespace

TEST_F(AdTasks, DeliveryTakesTwoFramesPlusOnePerFailingEntry) {
    Ads& ads = makeAds(allNetworks);
    for (int entries = 0; entries <= 3; ++entries) {
        std::vector<std::shared_ptr<AdBase>> pick = {nets[Advertiser::AdMob], nets[Advertiser::FBAd],
                                                     nets[Advertiser::UnityAd]};
        auto list = std::make_shared<std::vector<AdShow>>();
        for (int i = 0; i < entries; ++i)
            list->push_back(AdShow{pick[static_cast<std::size_t>(i)], 0});
        Result r;
        auto task = std::make_shared<AdTask>(AdType::Interstitial, list, recorder(r));
        task->ReqNextAd();
        EXPECT_EQ(r.count, 0) << "never inside the request";
        // With no entries, one frame finds the list used up and the next delivers the failure.
        // Three failing entries add three frames, 5 in all.
        EXPECT_EQ(framesUntil(r), 2 + entries) << entries << " entries";
        EXPECT_FALSE(r.succ);
        EXPECT_FALSE(r.reward);
        // A failed walk names AdMob whichever entry was asked last, even when the list was empty.
        EXPECT_EQ(r.ad, Advertiser::AdMob);
    }
    (void)ads;
}

TEST_F(AdTasks, EveryFormatOverAnEmptyOrderFailsAfterTwoFrames) {
    Ads& ads = makeAds([](Ads& a) { a.adDisabled = {Advertiser::AdMob, Advertiser::FBAd, Advertiser::UnityAd}; });
    Result banner, inter, rewarded, big, rewardedInter;
    ads.ShowBanner(recorder(banner));
    ads.ShowInterstitial(recorder(inter));
    ads.ShowRewardedVideo(recorder(rewarded), AdPlacement::Coin);
    ads.ShowBigBanner(recorder(big));
    ads.ShowRewardedInterstitialAd(recorder(rewardedInter), AdPlacement::Revive);
    EXPECT_EQ(ads.Tasks().size(), 5u);
    ctx.frames(2);
    for (const Result* r : {&banner, &inter, &rewarded, &big, &rewardedInter}) {
        EXPECT_EQ(r->count, 1);
        EXPECT_FALSE(r->succ);
    }
    EXPECT_TRUE(ads.Tasks().empty());
    EXPECT_FALSE(ads.IsRewardedVideoReady(AdPlacement::Coin));
}

TEST_F(AdTasks, SuccessArrivesOneFrameAfterTheNetworkReported) {
    Ads& ads = makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Succeed;
    Result r;
    ads.ShowInterstitial(recorder(r));
    EXPECT_EQ(framesUntil(r), 2) << "one frame to ask the network, one to deliver";
    ASSERT_EQ(net(Advertiser::AdMob).calls.size(), 1u);
    EXPECT_EQ(net(Advertiser::AdMob).calls[0].type, AdType::Interstitial);
    EXPECT_EQ(r.frame, net(Advertiser::AdMob).calls[0].frame + 1);
    EXPECT_TRUE(r.succ);
    EXPECT_FALSE(r.reward);
    EXPECT_EQ(r.ad, Advertiser::AdMob);
}

TEST_F(AdTasks, ARewardedResultCarriesTheReward) {
    Ads& ads = makeAds([](Ads& a) {
        a.adDisabled.clear();
        a.rewardedVideoPlacements = {AdPlacement::Coin};
    });
    // "f2,u,f1,a1" with bidding: FBAd fails twice, UnityAd rewards.
    net(Advertiser::UnityAd).reply = ScriptedNetwork::Reply::Reward;
    Result r;
    // The networks asked before UnityAd keep their default reply, a failure, so the walk goes on,
    // and the callback names the network that gave the reward rather than the first one asked.
    ads.ShowRewardedVideo(recorder(r), AdPlacement::Coin);
    EXPECT_EQ(framesUntil(r), 3);
    EXPECT_TRUE(r.succ);
    EXPECT_TRUE(r.reward);
    EXPECT_EQ(r.ad, Advertiser::UnityAd);
}

TEST_F(AdTasks, OnlyTheFirstResultIsDelivered) {
    makeAds();
    Result r;
    auto task = std::make_shared<AdTask>(AdType::RewardedVideo, listOf({}), recorder(r));
    // The task is driven by hand, without ReqNextAd. The first report fixes the outcome and
    // finishes the task at once, though its callback waits for the next frame; the second report
    // is dropped together with its reward.
    task->OnAdCompletedSuccess(Advertiser::FBAd);
    task->OnAdCompletedSuccess(true, Advertiser::UnityAd);  // same frame
    EXPECT_TRUE(task->IsFinished());
    ctx.frames(1);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.ad, Advertiser::FBAd);
    task->OnFinished(true, true, Advertiser::UnityAd);  // a late close after the result
    ctx.frames(3);
    EXPECT_EQ(r.count, 1);
}

TEST_F(AdTasks, TheFailureScheduledFirstWinsOverALateSuccess) {
    Ads& ads = makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Silent;
    Result r;
    ads.ShowInterstitial(recorder(r));
    ctx.frames(1);
    std::shared_ptr<AdTask> held = net(Advertiser::AdMob).held;
    ASSERT_TRUE(held);
    // Frame 2 finds no entry left, fails the task and schedules its callback for frame 3. The
    // success reported between the two comes too late, even with a reward.
    held->ReqNextAd();  // the network fails; the walk runs out next frame
    ctx.frames(1);
    EXPECT_TRUE(held->IsFinished());
    held->OnAdCompletedSuccess(true, Advertiser::AdMob);
    ctx.frames(3);
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(r.succ);
}

TEST_F(AdTasks, AFailingCallbackIsCaughtAndLogged) {
    Ads& ads = makeAds();
    int calls = 0;
    ads.ShowInterstitial([&](bool, bool, Advertiser) {
        ++calls;
        throw std::runtime_error("boom");
    });
    // One failing entry takes 3 frames: ask, run out, deliver. The exception is caught during
    // delivery, and the task still leaves the manager's list.
    ctx.frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("[ads]ad callback failed: boom"));
    EXPECT_TRUE(ads.Tasks().empty());
    ctx.frames(2);  // the frame loop goes on
}

TEST_F(AdTasks, ATaskWithoutCallbackWarns) {
    Ads& ads = makeAds();
    ads.ShowBanner({});  // AdMob_1, AdMob_0 both fail
    ctx.frames(4);
    EXPECT_TRUE(log.contains("[ads]Banner request without a callback"));
    EXPECT_TRUE(ads.Tasks().empty());
}

TEST_F(AdTasks, TheManagerKeepsATaskUntilItsCallbackRuns) {
    Ads& ads = makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Silent;
    Result r;
    ads.ShowInterstitial(recorder(r));
    // A silent network holds the walk on its entry, so the task is still listed after five frames.
    // It leaves the list when the callback runs, not when the network reports.
    ctx.frames(5);
    ASSERT_EQ(ads.Tasks().size(), 1u);
    net(Advertiser::AdMob).held->OnAdCompletedSuccess(Advertiser::AdMob);
    EXPECT_EQ(ads.Tasks().size(), 1u) << "still open in the frame of the hand-over";
    ctx.frames(1);
    EXPECT_TRUE(ads.Tasks().empty());
    EXPECT_EQ(r.count, 1);
}

TEST_F(AdTasks, BigBannerIsAskedWithoutAUnitIndex) {
    Ads& ads = makeAds();
    (*ads.AdmobAds())[0].IdIdx = 4;
    Result r;
    EXPECT_TRUE(ads.ShowBigBanner(recorder(r)));
    ctx.frames(3);
    ASSERT_EQ(net(Advertiser::AdMob).calls.size(), 1u);
    EXPECT_EQ(net(Advertiser::AdMob).calls[0].type, AdType::BigBanner);
    // The entry was given unit 4 above, so -1 shows that the index is left out for this format and
    // not merely passed through.
    EXPECT_EQ(net(Advertiser::AdMob).calls[0].idIdx, -1);
}

TEST_F(AdTasks, TheBaseAdapterPassesEveryFormatOn) {
    // Leaves the show and ready functions to AdBase. The enum needs its leading :: because the
    // member function Advertiser hides it inside the struct.
    struct Bare : AdBase {
        ::Advertiser Advertiser() const override { return ::Advertiser::FBAd; }
        void InitSdkParams() override {}
        engine::Routine Init() override { co_return; }
    };
    makeAds();
    auto bare = std::make_shared<Bare>();
    for (AdType type : {AdType::Banner, AdType::BigBanner, AdType::Interstitial, AdType::RewardedVideo,
                        AdType::RewardedInterstitial}) {
        Result r;
        auto task = std::make_shared<AdTask>(type, listOf({bare, bare}), recorder(r));
        task->ReqNextAd();
        EXPECT_EQ(framesUntil(r), 4) << adTypeName(type);
        EXPECT_FALSE(r.succ);
    }
    EXPECT_FALSE(bare->IsRewardedVideoReady(AdPlacement::Coin));
    EXPECT_FALSE(bare->IsBigBannerReady());
}

TEST_F(AdTasks, ANetworkSilentFor30RealSecondsCountsAsFailed) {
    Ads& ads = makeAds(allNetworks);
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Silent;
    net(Advertiser::UnityAd).reply = ScriptedNetwork::Reply::Succeed;
    Result r;
    ads.ShowBanner(recorder(r));  // US: AdMob_1,AdMob_0,FBAd_0,FBAd_1,UnityAd_0
    // Each ask gets its own 30 s. By 30.1 s the walk has moved from AdMob_1 to AdMob_0, and after
    // about 60 s it leaves that one too; the two FBAd entries then fail a frame apart and
    // UnityAd_0 succeeds.
    ctx.seconds(29.9);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(net(Advertiser::AdMob).calls.size(), 1u);
    ctx.seconds(0.2);
    EXPECT_TRUE(log.contains("[ads]AdMob reported nothing for 30 s on a Banner request; asking the next network"));
    EXPECT_EQ(net(Advertiser::AdMob).calls.size(), 2u) << "the second AdMob entry is asked next";
    ctx.seconds(30.1);
    ctx.frames(2);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.succ);
    EXPECT_EQ(r.ad, Advertiser::UnityAd);
}

TEST_F(AdTasks, TheSilenceGuardCountsRealTimeAndLeavesReportingNetworksAlone) {
    Ads& ads = makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Silent;
    Result r;
    ads.ShowInterstitial(recorder(r));
    ctx.frames(1);
    // Scaled game time stands still from here, so a guard that counted it would never fire. The 31
    // s pass the limit on real time alone.
    ctx.world().time().setTimeScale(0.0f);  // paused: real time still runs
    ctx.seconds(31.0);
    ctx.world().time().setTimeScale(1.0f);
    EXPECT_EQ(r.count, 1) << "the interstitial step of a paused game is not stuck";
    EXPECT_FALSE(r.succ);

    // A network that reported the ad open is left alone however long the ad stays up (the
    // full-screen ad covers the app, which is paused meanwhile).
    Result shown;
    ads.ShowInterstitial(recorder(shown));
    ctx.frames(1);
    // Reporting activity takes this ask out of the guard's reach; otherwise the 60 s below, twice
    // the limit, would end it as a failure. The success reported afterwards still counts.
    net(Advertiser::AdMob).held->ReportActivity();
    ctx.world().setAppPaused(true);
    ctx.seconds(60.0);
    EXPECT_EQ(shown.count, 0);
    ctx.world().setAppPaused(false);
    net(Advertiser::AdMob).held->OnAdCompletedSuccess(Advertiser::AdMob);
    ctx.frames(1);
    EXPECT_EQ(shown.count, 1);
    EXPECT_TRUE(shown.succ);
}

TEST_F(AdTasks, AnSdkEventFromAnotherThreadReachesTheCallbackOnTheMainThread) {
    Ads& ads = makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::SucceedFromThread;
    Result r;
    ads.ShowInterstitial(recorder(r));
    ctx.frames(1);  // the network is asked; its SDK answers on its own thread
    // Joining makes sure the event is posted before the queue is counted. It runs at the start of
    // frame 2 and its result is delivered in frame 3, one frame later than for an answer given on
    // the main thread.
    net(Advertiser::AdMob).sdkThread.join();
    EXPECT_EQ(AdEventQueue::pendingCount(), 1u);
    EXPECT_EQ(r.count, 0);
    ctx.frames(1);  // the event runs at the start of this frame, the result is handed over
    EXPECT_EQ(AdEventQueue::pendingCount(), 0u);
    EXPECT_EQ(r.count, 0) << "never inside the SDK event";
    ctx.frames(1);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.succ);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST_F(AdTasks, QueuedEventsRunBeforeTheFramesGameCode) {
    struct Probe : engine::Component {
        std::vector<std::string>* order = nullptr;
        void onUpdate() override { order->push_back("update"); }
    };
    makeAds();
    std::vector<std::string> order;
    ctx.world().createObject("Probe")->addComponent<Probe>()->order = &order;
    ctx.frames(1);
    // Drops the update of the warm-up frame, so that the list holds just what the next frame does.
    order.clear();
    // Joined at once, so the event is already waiting when the frame starts.
    std::thread([&] { AdEventQueue::post([&] { order.push_back("event"); }); }).join();
    ctx.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"event", "update"}));
}

TEST_F(AdTasks, RequestsAndResultsAreTraced) {
    AdTrace trace;
    Ads& ads = makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Succeed;
    Result r;
    ads.ShowInterstitial(recorder(r));
    // Frame 1 asks and frame 2 delivers. Exactly two lines means that asking the network adds no
    // record of its own; the order field names each entry by network and unit index.
    ctx.frames(2);
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[0], R"("op":"request","format":"Interstitial","placement":"Interstitial","order":"AdMob_0")");
    EXPECT_EQ(trace.lines[1], R"("op":"result","format":"Interstitial","ok":true,"rewarded":false,"network":"AdMob")");
}
