/*
 * Checks when an interstitial may be shown, by a time ruler (seconds since the last one) or a
 * level ruler (levels since the last one), each with a minimum level. The numbers come from the
 * built-in defaults, the analytics values or the remote texts, and the log line lists the ruler,
 * start level, interval and level gap in use. PlayedInterstitialAds() restarts the count, while a
 * rewarded video on the same level or the show_ad switch forbids the ad.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/AdsFixture.h"

namespace {

class InterstitialRules : public AdsFixture {};

}  // namespace

TEST_F(InterstitialRules, TimeRulerFromTheBuiltInDefaults) {
    Ads& ads = makeAds();
    // Before the service is ready: start level 3, more than 15 s since start-up.
    EXPECT_FALSE(ads.CanPlayInterstitial(5)) << "right after start-up";
    EXPECT_TRUE(log.contains("GetInterstitialConfig:0,3,15,1"));
    // 14.95 s and then 15.05 s lie on either side of the 15 s limit.
    ctx.seconds(14.95);
    EXPECT_FALSE(ads.CanPlayInterstitial(5));
    ctx.seconds(0.1);
    EXPECT_TRUE(ads.CanPlayInterstitial(5));
    EXPECT_TRUE(ads.CanPlayInterstitial(3));
    EXPECT_FALSE(ads.CanPlayInterstitial(2)) << "below the start level";
    ads.PlayedInterstitialAds(5);
    EXPECT_FALSE(ads.CanPlayInterstitial(6)) << "the interval starts again";
    EXPECT_EQ(ads.LastInterstitialLevel(), 5);
    ctx.seconds(15.1);
    EXPECT_TRUE(ads.CanPlayInterstitial(6));
}

TEST_F(InterstitialRules, RewardedLevelAndTheShowAdSwitchForbidEveryInterstitial) {
    Ads& ads = makeAds();
    ctx.seconds(20.0);
    // Just the level of the rewarded video is blocked; the next level is free again.
    ads.LastRewardVideoLevel = 7;
    EXPECT_FALSE(ads.CanPlayInterstitial(7));
    EXPECT_TRUE(ads.CanPlayInterstitial(8));
    useAnalyticsRemote(R"({"show_ad": "0"})");
    for (int level : {1, 3, 8, 100})
        EXPECT_FALSE(ads.CanPlayInterstitial(level)) << level;
    useAnalyticsRemote(R"({"show_ad": "2"})");
    EXPECT_TRUE(ads.CanPlayInterstitial(8)) << "any value but 0 allows ads";
}

TEST_F(InterstitialRules, LevelRulerFromTheAnalyticsValues) {
    AdsRemoteConfig::EnableNewInterstitialRuler = false;
    // Under the level ruler the interval of 99 has no effect: level 4 is allowed at once, with no
    // time passed.
    useAnalyticsRemote(R"({"in_ruler": "1", "in_startlv": "4", "in_interval": "99", "in_played": "3"})");
    Ads& ads = makeAds();
    struct Case {
        int level;
        bool can;
    };
    // Start-up counts as level -100; then the level must be 3 past the last interstitial.
    for (Case c : {Case{3, false}, Case{4, true}, Case{50, true}})
        EXPECT_EQ(ads.CanPlayInterstitial(c.level), c.can) << c.level;
    EXPECT_TRUE(log.contains("GetInterstitialConfig:1,4,99,3"));
    // After level 10 the gap must be at least 3: 12 - 10 = 2 is refused and 13 - 10 = 3 is
    // allowed.
    ads.PlayedInterstitialAds(10);
    for (Case c : {Case{11, false}, Case{12, false}, Case{13, true}})
        EXPECT_EQ(ads.CanPlayInterstitial(c.level), c.can) << c.level;
}

TEST_F(InterstitialRules, AnalyticsTimeRulerWhenTheNewRulerIsOff) {
    AdsRemoteConfig::EnableNewInterstitialRuler = false;
    useAnalyticsRemote(R"({"in_ruler": "0", "in_startlv": "2", "in_interval": "5"})");
    Ads& ads = makeAds();
    EXPECT_FALSE(ads.CanPlayInterstitial(2));
    ctx.seconds(5.1);
    EXPECT_TRUE(ads.CanPlayInterstitial(2));
    EXPECT_FALSE(ads.CanPlayInterstitial(1));
}

TEST_F(InterstitialRules, RemoteRulerDecidesStartLevelAndInterval) {
    AdsRemoteConfig::EnableRemoteConfig = false;  // the test hands the service its texts itself
    auto& service = useRemoteConfig();
    service.setDefaultsAsync({{"ad_inter_country", R"({"5|30": ["us", "gb"], "2|60": ["default"]})"}}, {});
    service.update();
    AdsRemoteConfig::isRemoteConfigInitialized = true;
    Ads& ads = makeAds();
    // 31 s passes the 30 s of the us entry but not the 60 s of the default. Level 5 being allowed
    // therefore proves that the country's entry was chosen.
    ctx.seconds(31.0);
    EXPECT_FALSE(ads.CanPlayInterstitial(4));
    EXPECT_TRUE(ads.CanPlayInterstitial(5));
    EXPECT_TRUE(log.contains("GetInterstitialConfig:0,5,30,1"));
}

TEST_F(InterstitialRules, TheIntervalCountsTheTimeTheAppWasSuspended) {
    Ads& ads = makeAds();
    ctx.seconds(1.0);
    ads.PlayedInterstitialAds(5);
    // The app comes back after 20 s away: the frame clock measured them, the engine capped the
    // frame's real time at 0.25 s.
    ctx.world().runFrame(0.25, 20.0);
    // The world's clock advanced by just 0.25 s in that frame, to about 1.25 s. The rule must use
    // the measured 20 s instead, or the ad would still be refused.
    EXPECT_LT(ctx.world().time().realTime(), 2.0);
    EXPECT_TRUE(ads.CanPlayInterstitial(6)) << "more than 15 s since the last interstitial";

    // Runs on a fixed frame time keep the run's own clock.
    ads.PlayedInterstitialAds(6);
    ctx.seconds(14.9);
    EXPECT_FALSE(ads.CanPlayInterstitial(7));
    ctx.seconds(0.2);
    EXPECT_TRUE(ads.CanPlayInterstitial(7));
}
