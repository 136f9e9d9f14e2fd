/*
 * Plays the FBAd network against a sandbox whose behaviour each test sets with a JSON text, such
 * as its latency, how long an ad shows and which thread reports. A test builds the ads, lets time
 * pass for loading, passes a task to a show call and steps frames until the task's Result is
 * filled. The sdk trace holds what the network reported and the events trace what the game sent to
 * analytics, so the two can be compared.
 */
#include "tests/game/ads/AdNetworkFixture.h"

using FBAdTest = AdNetworkFixture;

namespace {

// Clearing both lists lets this network serve banners and the other formats. Coin is the one
// rewarded placement in use.
void allNetworks(Ads& ads) {
    ads.adDisabled.clear();
    ads.bannerDisabled.clear();
    ads.rewardedVideoPlacements = {AdPlacement::Coin};
}

}  // namespace

TEST_F(FBAdTest, TheThreeRewardedEventsOfAWatchedVideoGiveOneRewardedResult) {
    // The ids must be in place before makeAds(), which creates the network through this hook.
    setUpFb = [](FBAd& f) { f.rewardIds[AdPlacement::Coin] = {"fb-coin"}; };
    useSandbox(R"({"fb ad": {"show_seconds": 2}})");
    makeAds(allNetworks);
    ctx.seconds(4.0);
    ASSERT_TRUE(fb->IsRewardedVideoReady(AdPlacement::Coin));
    Result r;
    fb->ShowRewardedVideo(task(AdType::RewardedVideo, r, AdPlacement::Coin), 0);
    ASSERT_GT(framesUntil(r), 0);
    // The extra time gives a second callback the chance to arrive. The sandbox reports complete,
    // didSucceed and didClose for one video, and the task must still finish once.
    ctx.seconds(2.0);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.succ);
    EXPECT_TRUE(r.reward);
    EXPECT_EQ(r.ad, Advertiser::FBAd);
    EXPECT_EQ(countOf(sdk, R"("event":"complete")"), 1);
    EXPECT_EQ(countOf(sdk, R"("event":"didSucceed")"), 1);
    EXPECT_EQ(countOf(sdk, R"("event":"didClose")"), 1);
    EXPECT_EQ(countOf(events, R"("action":"RewardReceived","adType":"RewardedVideo","network":"fb ad")"), 1);
    EXPECT_TRUE(fb->IsRewardedVideoReady(AdPlacement::Coin));  // loaded again after the close
}

TEST_F(FBAdTest, AVideoClosedEarlyIsShownButNotRewarded) {
    setUpFb = [](FBAd& f) { f.rewardIds[AdPlacement::Coin] = {"fb-coin"}; };
    useSandbox(R"({"fb ad": {"viewer": "close"}})");
    makeAds(allNetworks);
    ctx.seconds(4.0);
    Result r;
    fb->ShowRewardedVideo(task(AdType::RewardedVideo, r, AdPlacement::Coin), 0);
    ASSERT_GT(framesUntil(r), 0);
    // An early close counts as a successful show, so a caller must check the reward flag and not
    // rely on success.
    EXPECT_TRUE(r.succ);
    EXPECT_FALSE(r.reward);
}

TEST_F(FBAdTest, WithoutRewardedIdsNothingIsReadyAndAShowOnlySendsFailedShow) {
    useSandbox();
    makeAds(allNetworks);
    ctx.seconds(4.0);
    for (AdPlacement p : {AdPlacement::SkipReward, AdPlacement::Revive, AdPlacement::Coin, AdPlacement::CarSkin,
                          AdPlacement::ShopVideo})
        EXPECT_FALSE(fb->IsRewardedVideoReady(p));
    // Loading may already have sent events for this network, so the test compares with the count
    // before the show: exactly one more, the FailedShow.
    const int before = countOf(events, R"("network":"fb ad")");
    Result r;
    fb->ShowRewardedVideo(task(AdType::RewardedVideo, r, AdPlacement::Coin), 0);
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_FALSE(r.succ);
    EXPECT_EQ(countOf(events, R"("network":"fb ad")"), before + 1);
    EXPECT_EQ(countOf(events, R"("action":"FailedShow","adType":"RewardedVideo","network":"fb ad")"), 1);
}

TEST_F(FBAdTest, ASecondBannerRequestWhileTheFirstLoadsNeverCallsBackAndUnitTwoUsesUnitOne) {
    useSandbox(R"({"fb ad": {"latency_ms": 1000}})");
    makeAds(allNetworks);
    // Set after makeAds() and still used, so the banner id is read when a banner is requested.
    fb->id_banners = {"fb-banner"};
    Ads::CanShowBanner = true;
    Result first, second;
    // Unit 1 is asked for although there is a single id. The request uses the first id, and one
    // banner object is created.
    fb->ShowBanner(task(AdType::Banner, first), 1);
    // The true returned here does not promise a result: with 1 s latency and more than 5 s of
    // waiting, the second task is still not called back.
    EXPECT_TRUE(fb->ShowBanner(task(AdType::Banner, second), 0));
    ASSERT_GT(framesUntil(first), 0);
    EXPECT_TRUE(first.succ);
    EXPECT_EQ(first.ad, Advertiser::FBAd);
    ctx.seconds(5.0);
    EXPECT_EQ(second.count, 0);
    ASSERT_EQ(fb->banners.size(), 1u);
    EXPECT_EQ(fb->banners[0]->placementId(), "fb-banner");
    EXPECT_TRUE(fb->banners[0]->isOnScreen());
}

TEST_F(FBAdTest, TheShippedEmptyIdsNeverServe) {
    useSandbox();
    makeAds(allNetworks);
    ctx.seconds(4.0);
    EXPECT_TRUE(log.contains("[ads]Interstitial ad failed to load with error: Invalid placement id"));
    Result r;
    fb->ShowInterstitial(task(AdType::Interstitial, r), 0);
    // An id refused by the network still completes the task, as a failure, so a caller is not left
    // waiting.
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_FALSE(r.succ);
    Result b;
    fb->ShowBanner(task(AdType::Banner, b), 0);
    ASSERT_GT(framesUntil(b), 0);
    EXPECT_FALSE(b.succ);
    EXPECT_TRUE(log.contains("[ads]Ad view failed to load with error: Invalid placement id"));
}

TEST_F(FBAdTest, AClosedInterstitialCompletesItsTaskAndLoadsAgain) {
    useSandbox(R"({"fb ad": {"show_seconds": 1}})");
    makeAds(allNetworks);
    fb->id_interstitials = {"fb-inter"};
    // The id was added after makeAds(), so the interstitial is set up and loaded again to pick it
    // up.
    fb->InitInterstitial();
    fb->LoadInterstitial();
    ctx.seconds(4.0);
    Result r;
    EXPECT_TRUE(fb->ShowInterstitial(task(AdType::Interstitial, r), 0));
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.succ);
    EXPECT_FALSE(r.reward);
    EXPECT_EQ(r.ad, Advertiser::FBAd);
    // This leaves time for the reload after the close; the same slot must then hold a valid ad.
    ctx.seconds(1.0);
    EXPECT_TRUE(fb->interstitialAds.at(0)->IsValid());
}

TEST_F(FBAdTest, EventsFromTheNetworksThreadReachTheGameOnTheMainThread) {
    setUpFb = [](FBAd& f) { f.rewardIds[AdPlacement::Coin] = {"fb-coin"}; };
    useSandbox(R"({"fb ad": {"thread": "other", "show_seconds": 1}})");
    makeAds(allNetworks);
    ctx.seconds(4.0);
    ASSERT_TRUE(fb->IsRewardedVideoReady(AdPlacement::Coin));
    Result r;
    fb->ShowRewardedVideo(task(AdType::RewardedVideo, r, AdPlacement::Coin), 0);
    // The network has reported from its own thread, but the event is just queued. The task stays
    // open until a frame runs on the main thread, where its callback must arrive.
    EXPECT_TRUE(handedOverToMainLoop("complete"));
    EXPECT_EQ(r.count, 0);
    ASSERT_GT(framesUntil(r), 0);
    EXPECT_TRUE(r.reward);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}
