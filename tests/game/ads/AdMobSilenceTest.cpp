// The first network's adapter over its sandbox when the network stays silent for good: neither a
// banner request that the silence guard gave up on nor a rewarded-interstitial load that never
// completes may keep the format blocked for the rest of the run.

#include "tests/game/ads/AdNetworkFixture.h"

namespace {

using AdMobSilence = AdNetworkFixture;

constexpr const char* kRewardedInterUnit = "ri-revive";

}  // namespace

TEST_F(AdMobSilence, ANetworkThatNeverAnswersIsAskedAgainByLaterRequests) {
    struct Case {
        const char* name;
        // Starts the silent request, runs past the guard, asks again; how many times the network
        // was asked for a load in all, and how many it should have been.
        std::function<int()> run;
        int expectedLoads;
    };
    const std::vector<Case> cases = {
        {"a rewarded-interstitial load that never completes",
         [this] {
             admob->RequestRewardedInterstitialAd(AdPlacement::Revive);
             ctx.seconds(31.0);
             const std::size_t before = networks->admobSandbox().pendingCount();
             Result shown;
             Ads::Instance()->ShowRewardedInterstitialAd(recorder(shown), AdPlacement::Revive);
             ctx.seconds(0.5);
             EXPECT_EQ(shown.count, 1);
             EXPECT_FALSE(shown.succ) << "nothing is loaded yet: the walk moves on";
             return 1 + static_cast<int>(networks->admobSandbox().pendingCount() - before);
         },
         2},
        {"a banner request the guard gave up on",
         [this] {
             Ads& ads = *Ads::Instance();
             Result first;
             ads.ShowBanner(recorder(first));  // AdMob_1 then AdMob_0: two turns of 30 s
             ctx.seconds(61.0);
             EXPECT_EQ(first.count, 1);
             EXPECT_FALSE(first.succ);
             Result second;
             ads.ShowBanner(recorder(second));
             ctx.seconds(1.0);
             return countOf(events, R"("id":"banner:request")");
         },
         3},
    };
    // One run for both (the formats do not meet): every load of the network takes an hour (the longest latency a
    // profile may give).
    setUpAdmob = [](AdMob& a) { a.rewardedInterstitialUnitIds[AdPlacement::Revive] = kRewardedInterUnit; };
    useSandbox(R"({"admob": {"latency_ms": 3600000}})");
    makeAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expectedLoads);
    }
}

TEST_F(AdMobSilence, ABannerThatLoadsAfterItsRequestWasGivenUpOnStaysHidden) {
    useSandbox(R"({"admob": {"latency_ms": 70000}})");
    Ads& ads = makeAds();
    Result r;
    ads.ShowBanner(recorder(r));  // AdMob_1 then AdMob_0, both the one banner unit
    ctx.seconds(61.0);
    ASSERT_EQ(r.count, 1);
    EXPECT_FALSE(r.succ);
    ctx.seconds(10.0);  // the first load answers at 70 s
    ASSERT_TRUE(admob->banners.at(0)->isLoaded());
    EXPECT_FALSE(admob->banners.at(0)->isOnScreen()) << "another network may be showing this request's banner";
    EXPECT_EQ(admob->m_currentBannerView, nullptr);
    EXPECT_TRUE(log.contains("[ads]admob: a banner loaded after its request had moved on; kept hidden"));
}
