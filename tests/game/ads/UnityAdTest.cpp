/*
 * Drives the Unity ad adapter against a sandbox network and checks what reaches the caller's task.
 * Each test configures the sandbox first, then calls makeAds, then lets simulated time run so that
 * placements can load. A task bound to a Result is passed to a show call, and frames are stepped
 * until that Result is filled. The sdk, events and log captures show what happened on the way.
 */
#include "game/ads/AdsRegistration.h"
#include "game/ads/BannerAd.h"
#include "tests/game/ads/AdNetworkFixture.h"

using UnityAdTest = AdNetworkFixture;

namespace {

// Clearing both sets keeps no network out of ad orders or banner orders.
void allNetworks(Ads& ads) {
    ads.adDisabled.clear();
    ads.bannerDisabled.clear();
}

}  // namespace

TEST_F(UnityAdTest, ASkippedRewardedVideoIsNotRewardedAndAFinishedOneIs) {
    for (const char* viewer : {"close", "watch"}) {
        SCOPED_TRACE(viewer);
        setUpUnity = [](UnityAd& u) { u.rewardIds[AdPlacement::Coin] = "rewardedVideo"; };
        // The raw string ends at an open quote, so the first pass yields {"Unity Ads":
        // {"show_seconds": 2, "viewer": "close"}}.
        useSandbox(std::string(R"({"Unity Ads": {"show_seconds": 2, "viewer": ")") + viewer + "\"}}");
        Ads& ads = makeAds(allNetworks);
        ctx.seconds(4.0);
        ASSERT_TRUE(unity->IsRewardedVideoReady(AdPlacement::Coin));
        Result r;
        unity->ShowRewardedVideo(task(AdType::RewardedVideo, r, AdPlacement::Coin), 0);
        ASSERT_GT(framesUntil(r), 0);
        EXPECT_TRUE(r.succ);
        // Both passes succeed as shows; only "watch" earns the reward, so succ alone must not be
        // used to grant one.
        EXPECT_EQ(r.reward, std::string(viewer) == "watch");
        EXPECT_EQ(r.ad, Advertiser::UnityAd);
        ctx.seconds(1.0);
        EXPECT_TRUE(unity->IsRewardedVideoReady(AdPlacement::Coin));  // loaded again
        // Both passes share one world, so the first Ads object is removed before the next pass
        // makes its own.
        ctx.world().destroy(&ads.gameObject());
        ctx.frames(1);
    }
    // The count spans both passes: none from "close" and one from "watch".
    EXPECT_EQ(countOf(events, R"("action":"RewardReceived","adType":"RewardedVideo","network":"Unity Ads")"), 1);
}

TEST_F(UnityAdTest, AFinishedInterstitialCompletesItsTaskUnrewarded) {
    useSandbox(R"({"Unity Ads": {"show_seconds": 2}})");
    makeAds(allNetworks);
    ctx.seconds(4.0);
    Result r;
    EXPECT_TRUE(unity->ShowInterstitial(task(AdType::Interstitial, r), 0));
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    EXPECT_FALSE(r.reward);
    EXPECT_EQ(r.ad, Advertiser::UnityAd);
    EXPECT_TRUE(log.contains("[ads]videoId show ----------------------- "));
}

// No rewarded ids are set here, so even after the loading time these placements must stay unready.
TEST_F(UnityAdTest, WithoutRewardedIdsNothingIsReady) {
    useSandbox();
    makeAds(allNetworks);
    ctx.seconds(4.0);
    for (AdPlacement p : {AdPlacement::SkipReward, AdPlacement::Revive, AdPlacement::Coin, AdPlacement::CarSkin,
                          AdPlacement::ShopVideo})
        EXPECT_FALSE(unity->IsRewardedVideoReady(p));
}

TEST_F(UnityAdTest, ABannerIsReportedOnlyWhenTheListenerReportsItsPlacement) {
    useSandbox();
    Ads& ads = makeAds(allNetworks);
    ctx.seconds(4.0);
    // The banner placement is cached once asked about: the first request fails, a later one shows.
    Result first;
    unity->ShowBanner(task(AdType::Banner, first), 0);
    ASSERT_GT(framesUntil(first), 0);
    EXPECT_FALSE(first.succ);
    ctx.seconds(1.0);
    Result r;
    Ads::CanShowBanner = true;
    EXPECT_TRUE(unity->ShowBanner(task(AdType::Banner, r), 0));
    // This request arrives while r is still pending. The call returns true, yet its task is never
    // answered, even after the banner is shown and hidden.
    Result blocked;
    EXPECT_TRUE(unity->ShowBanner(task(AdType::Banner, blocked), 0));
    EXPECT_EQ(r.count, 0);
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    EXPECT_EQ(r.ad, Advertiser::UnityAd);
    EXPECT_GT(countOf(sdk, R"("network":"Unity Ads","event":"showFinished:finished","unit":"Banner_Android")"), 0);
    EXPECT_TRUE(networks->unity().bannerOnScreen());
    ads.HideBanner();
    EXPECT_FALSE(networks->unity().bannerOnScreen());
    ctx.seconds(2.0);
    EXPECT_EQ(blocked.count, 0);
}

TEST_F(UnityAdTest, TheBannerPlacementRefreshesAUnityBannerFortySecondsAfterItWasReported) {
    registerAdsTypes();  // the delayed calls find BannerAd's operations by name
    // The first network never fills (and says so at once), so the walk "a2,a1,u" reaches the third.
    useSandbox(R"({"admob": {"fill": "never", "latency_ms": 0}})");
    makeAds([](Ads& a) { a.adDisabled.clear(); });  // the second network stays out of banner orders
    ctx.world().createObject("BannerAd")->addComponent<BannerAd>();
    std::vector<double> shown;  // real seconds of each finished banner show
    for (int i = 0; i < 60 * 60 && shown.size() < 2; ++i) {
        // Comparing the count before and after one frame dates a finished show to that frame. The
        // 3600-pass cap ends the loop if no second show comes.
        const int before = countOf(sdk, R"("event":"showFinished:finished","unit":"Banner_Android")");
        ctx.frames(1);
        if (countOf(sdk, R"("event":"showFinished:finished","unit":"Banner_Android")") > before)
            shown.push_back(ctx.world().time().realTime());
    }
    ASSERT_EQ(shown.size(), 2u);
    // Reported, then 40 s to the refresh's hide, 0.5 s to the new request, a frame or two of walk.
    EXPECT_NEAR(shown[1] - shown[0], 40.5, 0.2);
}

TEST_F(UnityAdTest, ListenerCallsFromTheNetworksThreadReachTheGameOnTheMainThread) {
    useSandbox(R"({"Unity Ads": {"thread": "other", "show_seconds": 1}})");
    makeAds(allNetworks);
    ctx.seconds(4.0);
    Result r;
    EXPECT_TRUE(unity->ShowInterstitial(task(AdType::Interstitial, r), 0));
    // The listener call has been queued from the other thread, but the task must stay unanswered
    // until a frame runs on the main thread.
    EXPECT_TRUE(handedOverToMainLoop("showFinished:finished"));
    EXPECT_EQ(r.count, 0);
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}
