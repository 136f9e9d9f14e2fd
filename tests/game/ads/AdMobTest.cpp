/*
 * Drives the real AdMob adapter against a sandboxed network in a running world and checks
 * callbacks, view state, analytics and log lines. A typical test picks a network profile, builds
 * the manager, which creates the adapter, then makes a request and runs frames until the recorder
 * counts a result. Profile and adapter settings have to be in place before makeAds, because the
 * adapter starts there. Requests made through Ads walk its network order; those handed to the
 * adapter as a task skip it.
 */
#include "tests/game/ads/AdNetworkFixture.h"

namespace {

// InitSdkParams fills in these ids on Android. Tests also append them to trace fragments; countOf
// matches substrings, so a fragment may end at the id without a closing quote.
constexpr const char* kBannerUnit = "ca-app-pub-7360918244057716/4681370925";
constexpr const char* kInterUnit = "ca-app-pub-7360918244057716/8716094352";

}  // namespace

using AdMobTest = AdNetworkFixture;

TEST_F(AdMobTest, UsesTheAndroidUnitsOnAndroidAndNoneElsewhere) {
    AdMob android;
    android.InitSdkParams();
    EXPECT_EQ(android.appid, "ca-app-pub-7360918244057716~6140853729");
    EXPECT_EQ(android.unitid_banners, std::vector<std::string>{kBannerUnit});
    EXPECT_EQ(android.interstitialIds, std::vector<std::string>{kInterUnit});
    // Debug mode replaces ids in place and keeps the number of units: the two coin entries x and y
    // become two copies of one sample id.
    android.rewardUnitIds[AdPlacement::Coin] = {"x", "y"};
    android.rewardedInterstitialUnitIds[AdPlacement::Revive] = "z";
    android.SetSdkParamsDebug();
    EXPECT_EQ(android.unitid_banners[0], "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(android.interstitialIds[0], "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(android.rewardUnitIds[AdPlacement::Coin],
              (std::vector<std::string>(2, "ca-app-pub-3940256099942544/5224354917")));
    EXPECT_EQ(android.rewardedInterstitialUnitIds[AdPlacement::Revive], "ca-app-pub-3940256099942544/8691691433");
    EXPECT_EQ(android.GetPlacementId(AdPlacement::Interstitial, 0), "ca-app-pub-3940256099942544/1033173712");
    // Index 1 lies past the single banner unit and yields an empty id, unlike ShowBanner, which
    // falls back to the first unit.
    EXPECT_EQ(android.GetPlacementId(AdPlacement::Banner, 1), "");

    // emplace destroys the old Device, so the world has to let go of its pointer first and is
    // given it again once the new device exists.
    ctx.world().removeSystem(&*device);
    device.emplace(engine::DeviceOptions{"desktop", "", 0, 0, "US"});
    ctx.world().addSystem(&*device);
    AdMob desktop;
    desktop.InitSdkParams();
    EXPECT_TRUE(desktop.unitid_banners.empty());
    EXPECT_TRUE(desktop.interstitialIds.empty());
}

TEST_F(AdMobTest, ASecondBannerRequestWhileOneIsOpenIsAnsweredTrueAndNeverCallsBack) {
    useSandbox(R"({"admob": {"latency_ms": 1000}})");
    Ads& ads = makeAds();
    Result first, second;
    ads.ShowBanner(recorder(first));
    ads.ShowBanner(recorder(second));
    ASSERT_GT(framesUntil(first), 0);
    EXPECT_TRUE(first.succ);
    EXPECT_EQ(first.ad, Advertiser::AdMob);
    // Ten more seconds, ten times the latency, leave room for a late answer to the second
    // recorder. The single request event shows that the network was asked just once.
    ctx.seconds(10.0);
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(countOf(events, R"("id":"banner:request")"), 1);
}

TEST_F(AdMobTest, AfterTheFirstBannerLoadedABannerRequestSucceedsTwoFramesLaterWithoutALoad) {
    useSandbox();
    Ads& ads = makeAds();
    Result first;
    ads.ShowBanner(recorder(first));
    ASSERT_GT(framesUntil(first), 0);
    ASSERT_TRUE(first.succ);
    const int loads = countOf(sdk, R"("event":"loaded","unit":")" + std::string(kBannerUnit));
    ads.HideBanner();
    Result again;
    ads.ShowBanner(recorder(again));
    // The kept view is reused, so the two frames are one to ask the adapter and one to deliver.
    // The load and request counts below stay unchanged.
    EXPECT_EQ(framesUntil(again), 2);
    EXPECT_TRUE(again.succ);
    EXPECT_EQ(again.ad, Advertiser::AdMob);
    EXPECT_EQ(countOf(sdk, R"("event":"loaded","unit":")" + std::string(kBannerUnit)), loads);
    EXPECT_EQ(countOf(events, R"("id":"banner:request")"), 1);
    EXPECT_TRUE(admob->m_currentBannerView->isOnScreen());
}

TEST_F(AdMobTest, ALoadedBannerReportsItselfToAnalytics) {
    useSandbox();
    Ads& ads = makeAds();
    Result r;
    ads.ShowBanner(recorder(r));
    ASSERT_GT(framesUntil(r), 0);
    const std::string unit = kBannerUnit;
    EXPECT_EQ(countOf(events, R"("id":"banner:filling:AdmobSandboxAdapter")"), 1);
    EXPECT_EQ(countOf(events, R"("id":"banner:show:AdmobSandboxAdapter")"), 1);
    EXPECT_EQ(countOf(events, R"("action":"Loaded","adType":"Banner","network":"admob","placement":")" + unit), 1);
    EXPECT_EQ(countOf(events, R"("action":"Show","adType":"Banner","network":"admob","placement":")" + unit), 1);
    // The US banner order is "a2,a1": the view was created by the call for unit 2, which clamps to unit 1.
    EXPECT_TRUE(log.contains("[ads]ShowBanner-done:AdMob_1"));
    EXPECT_TRUE(log.contains("HandleAdLoaded event received"));
    EXPECT_FLOAT_EQ(Ads::BannerHeight, admob->m_currentBannerView->GetHeightInPixels());
}

TEST_F(AdMobTest, ABannerThatLoadsWhileBannersAreNotWantedStaysHiddenButIsKept) {
    useSandbox(R"({"admob": {"latency_ms": 1000}})");
    Ads& ads = makeAds();
    Result r;
    ads.ShowBanner(recorder(r));
    // Three frames let the request reach the adapter while the one-second load is still under way,
    // so HideBanner lands between the ask and the answer. Hiding changes what is on screen, not
    // the result.
    ctx.frames(3);
    ads.HideBanner();
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    ASSERT_TRUE(admob->m_currentBannerView);
    EXPECT_TRUE(admob->m_currentBannerView->isLoaded());
    EXPECT_FALSE(admob->m_currentBannerView->isOnScreen());
}

TEST_F(AdMobTest, ABannerRequestForUnitTwoWithOneUnitUsesUnitOne) {
    useSandbox();
    makeAds();
    Result r;
    // The adapter is called directly, without Ads::ShowBanner, so the wish for a banner is set by
    // hand. Index 1 means the second unit; with one configured it falls back to index 0 and a
    // single view is made.
    Ads::CanShowBanner = true;
    admob->ShowBanner(task(AdType::Banner, r), 1);
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    ASSERT_EQ(admob->banners.size(), 1u);
    EXPECT_EQ(admob->banners[0]->unitId(), kBannerUnit);
}

TEST_F(AdMobTest, AFailedBannerPassesItsTaskOnAndIsLoadedAgainNextTime) {
    useSandbox(R"({"admob": {"fill": "never"}})");
    Ads& ads = makeAds();
    Result r;
    ads.ShowBanner(recorder(r));
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_FALSE(r.succ);
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: No fill."));
    Result again;
    ads.ShowBanner(recorder(again));
    ASSERT_GT(framesUntil(again), 0);
    EXPECT_EQ(admob->banners.size(), 1u);  // the same view, loaded again
    // Each request walks "a2,a1": both entries load the one view.
    EXPECT_EQ(countOf(events, R"("id":"banner:request")"), 4);
}

TEST_F(AdMobTest, AnInterstitialWithNothingLoadedReloadsSendsFailedShowAndPassesOn) {
    useSandbox(R"({"admob": {"fill": "never"}})");
    Ads& ads = makeAds();
    // Gives the load made at start time to fail, so the request finds an interstitial in the slot
    // with nothing loaded.
    ctx.seconds(3.0);
    const auto before = admob->interstitials.at(0);
    Result r;
    ads.ShowInterstitial(recorder(r));
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_FALSE(r.succ);
    EXPECT_FALSE(r.reward);
    // Result starts out with UnityAd, so AdMob here proves that the callback wrote the field.
    EXPECT_EQ(r.ad, Advertiser::AdMob);
    EXPECT_NE(admob->interstitials.at(0), before);  // thrown away and loaded anew
    EXPECT_EQ(countOf(events, std::string(R"("action":"FailedShow","adType":"Interstitial","network":"admob",)") +
                                  R"("placement":")" + kInterUnit + "\""),
              1);
}

TEST_F(AdMobTest, ClosingAShownInterstitialCallsBackOneFrameLaterAndLoadsANewOne) {
    useSandbox(R"({"admob": {"show_seconds": 2}})");
    Ads& ads = makeAds();
    ctx.seconds(3.0);
    ASSERT_TRUE(admob->interstitials.at(0)->IsLoaded());
    Result r;
    ads.ShowInterstitial(recorder(r));
    // Notes the first frame after which the closed event is in the trace. Frames run one at a time
    // because the check below is exact: a close seen in frame N is delivered in frame N + 1.
    std::int64_t closedFrame = -1;
    for (int i = 0; i < 600 && r.count == 0; ++i) {
        ctx.frames(1);
        if (closedFrame < 0 && countOf(sdk, R"("event":"closed")") > 0) closedFrame = ctx.world().time().frameCount();
    }
    ASSERT_EQ(r.count, 1);
    EXPECT_TRUE(r.succ);
    EXPECT_FALSE(r.reward);
    EXPECT_EQ(r.ad, Advertiser::AdMob);
    EXPECT_EQ(r.frame, closedFrame + 1);
    EXPECT_EQ(countOf(events, R"("id":"inter:show:AdmobSandboxAdapter")"), 1);
    EXPECT_EQ(countOf(events, R"("action":"Show","adType":"Interstitial","network":"admob")"), 1);
    ctx.seconds(1.0);
    EXPECT_TRUE(admob->interstitials.at(0)->IsLoaded());  // the reload after the close
    // One fill comes from the load at start, the other from the reload after the close.
    EXPECT_EQ(countOf(events, R"("id":"inter:filling:AdmobSandboxAdapter")"), 2);
}

TEST_F(AdMobTest, EventsRaisedOnTheNetworksThreadReachTheGameOnTheMainThread) {
    useSandbox(R"({"admob": {"thread": "other", "show_seconds": 1}})");
    Ads& ads = makeAds();
    ctx.seconds(3.0);
    Result r;
    ads.ShowInterstitial(recorder(r));
    // Stops in the frame where the closed event has been raised but still waits in the queue, so
    // no result may have arrived yet.
    EXPECT_TRUE(handedOverToMainLoop("closed"));
    EXPECT_EQ(r.count, 0);
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST_F(AdMobTest, ANetworkSilentAfterAShowIsLeftBehindByTheMediationTimeout) {
    useSandbox(R"({"admob": {"silent": true}})");
    Ads& ads = makeAds();
    ctx.seconds(3.0);
    Result r;
    ads.ShowInterstitial(recorder(r));
    // Stops one second short of the guard's limit, when the task must still be open; the failure
    // then has to come within 240 frames.
    ctx.seconds(AdTask::kSilenceSeconds - 1.0);
    EXPECT_EQ(r.count, 0);
    ASSERT_GT(framesUntil(r, 240), 0);
    EXPECT_FALSE(r.succ);
}

TEST_F(AdMobTest, ARewardedAdClosedAfterItsRewardRewardsAndOneClosedBeforeDoesNot) {
    struct Case {
        const char* profile;
        bool rewarded;
    };
    // A reward counts only if it is reported before the close. In the other two cases the ad was
    // still shown, so succ stays true and only reward differs.
    for (const Case& c : {Case{R"({"admob": {"show_seconds": 2}})", true},
                          Case{R"({"admob": {"show_seconds": 2, "reward": "after_close"}})", false},
                          Case{R"({"admob": {"show_seconds": 2, "viewer": "close"}})", false}}) {
        SCOPED_TRACE(c.profile);
        // Has to be set before makeAds, since the adapter factory applies it while creating the
        // adapter.
        setUpAdmob = [](AdMob& a) { a.rewardUnitIds[AdPlacement::Coin] = {"reward-unit"}; };
        useSandbox(c.profile);
        Ads& ads = makeAds([](Ads& a) { a.rewardedVideoPlacements = {AdPlacement::Coin}; });
        ctx.seconds(6.0);
        ASSERT_TRUE(admob->IsRewardedVideoReady(AdPlacement::Coin));
        Result r;
        admob->ShowRewardedVideo(task(AdType::RewardedVideo, r, AdPlacement::Coin), 0);
        ASSERT_GT(framesUntil(r), 0);
        EXPECT_TRUE(r.succ);
        EXPECT_EQ(r.reward, c.rewarded);
        EXPECT_EQ(r.ad, Advertiser::AdMob);
        ctx.seconds(2.0);
        EXPECT_TRUE(admob->IsRewardedVideoReady(AdPlacement::Coin));  // a new ad in the slot
        // Each round builds its own manager, so the current one is removed and a frame is run
        // before the next round starts.
        ctx.world().destroy(&ads.gameObject());
        ctx.frames(1);
    }
}

TEST_F(AdMobTest, AStartUpPreloadsTheInterstitialAndReportsTheMediationAdapters) {
    useSandbox();
    makeAds();
    ctx.seconds(3.0);
    EXPECT_TRUE(log.contains("Adapter: AdmobSandboxAdapter is initialized."));
    EXPECT_TRUE(admob->interstitials.at(0)->IsLoaded());
    EXPECT_FALSE(admob->IsBigBannerReady());  // no big banner unit in the shipped configuration
}

TEST_F(AdMobTest, TheBigBannerLoadsHiddenAndShowsWhenAsked) {
    // Set before makeAds so that the adapter takes the debug units as it starts. The flag is
    // static and outlives the test, hence the reset at the end.
    Ads::DEBUG = true;  // the sample units, among them a big banner unit
    useSandbox();
    makeAds();
    ctx.seconds(3.0);
    ASSERT_TRUE(admob->IsBigBannerReady());
    EXPECT_FALSE(admob->m_bigBanner->bannerView->isOnScreen());
    Result r;
    admob->ShowBigBanner(task(AdType::BigBanner, r));
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    EXPECT_TRUE(admob->m_bigBanner->bannerView->isOnScreen());
    EXPECT_FLOAT_EQ(admob->m_bigBanner->bannerView->GetWidthInPixels(), 300.0f * services::AdmobSdk::DeviceScale());
    admob->HideBigBanner();
    EXPECT_FALSE(admob->m_bigBanner->bannerView->isOnScreen());
    Ads::DEBUG = false;
}
