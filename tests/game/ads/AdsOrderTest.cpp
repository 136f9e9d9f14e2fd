/*
 * Checks how comma-separated order strings such as "a2,a1,f1,f2,u" become the lists of network and
 * unit entries that ad requests walk. Each test builds a manager over scripted networks, lets
 * start-up or a request sort the orders, then compares the rendered lists, the log and the
 * networks' call counters. Device country, bidding and the disabled lists shape the orders at
 * start-up, so tests set them before the manager starts. The last tests cover the manager's own
 * life: a single instance, and the closing of its adapters.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/AdsFixture.h"

namespace {

class AdsOrders : public AdsFixture {};

}  // namespace

// The first letter picks the network in either case, and the number after it is one-based, so "a2"
// gives unit 1. A missing, malformed or oversized number, or one below 1, ends at unit 0, while an
// unknown letter or an empty code adds no entry.
TEST_F(AdsOrders, ParseCfgReadsEveryKindOfCode) {
    struct Case {
        const char* cfg;
        const char* entries;
    };
    const Case cases[] = {
        {"a1,a2,f1,f2,u", "AdMob_0,AdMob_1,FBAd_0,FBAd_1,UnityAd_0"},
        {"A3", "AdMob_2"},            // upper case
        {"u", "UnityAd_0"},           // no number
        {"u0", "UnityAd_0"},          // number - 1 negative
        {"a-5", "AdMob_0"},           // negative
        {"x1", ""},                   // unknown network
        {"a1, a2", "AdMob_0"},        // codes are not trimmed: " a2" starts with a space
        {"a", "AdMob_0"},             //
        {"a 3 ", "AdMob_2"},          // white space around the number
        {"a+2", "AdMob_1"},           // a sign
        {"a3x", "AdMob_0"},           // not an integer
        {"a99999999999", "AdMob_0"},  // beyond 32 bits
        {"F12", "FBAd_11"},           //
        {",,a2,", "AdMob_1"},         // empty codes
        {"", ""},
    };
    // All three networks must be live here, because entries of networks without a live adapter are
    // dropped and the f and u cases would come out empty.
    Ads& ads = makeAds(allNetworks);
    for (const Case& c : cases) {
        // One manager serves all the cases, so each call has to replace the entries left in Tmp by
        // the one before.
        ads.ParseCfg(c.cfg);
        EXPECT_EQ(Ads::RenderEntries(ads.Tmp()), c.entries) << '"' << c.cfg << '"';
    }
}

TEST_F(AdsOrders, ParseCfgDropsNetworksWithoutALiveAdapter) {
    Ads& ads = makeAds();  // the shipped lists: only the first network runs
    ads.ParseCfg("a1,a2,f1,f2,u");
    EXPECT_EQ(Ads::RenderEntries(ads.Tmp()), "AdMob_0,AdMob_1");
    ASSERT_EQ(ads.Adapters().size(), 1u);
    EXPECT_EQ(ads.Adapters()[0]->Advertiser(), Advertiser::AdMob);
    // An entry refers to its adapter weakly, so it has to be locked before it can be compared with
    // the manager's own pointer.
    EXPECT_EQ(ads.Tmp()[0].AdBase.lock(), ads.Adapters()[0]);
}

TEST_F(AdsOrders, StartUpStartsOnlyTheLiveAdaptersAndBuildsEveryOrder) {
    Ads& ads = makeAds();
    EXPECT_EQ(net(Advertiser::AdMob).sdkParams, 1);
    EXPECT_EQ(net(Advertiser::AdMob).initSteps, 1);  // its start-up sequence runs on the manager
    // The scripted start-up suspends after its first step until the next frame, so the second step
    // needs this one.
    ctx.frames(1);
    EXPECT_EQ(net(Advertiser::AdMob).initSteps, 2);
    EXPECT_EQ(net(Advertiser::FBAd).sdkParams, 0);
    EXPECT_EQ(net(Advertiser::UnityAd).sdkParams, 0);
    // A device in the United States before the service is ready: both from the "us"/"default" members.
    EXPECT_EQ(Ads::RenderEntries(*ads.BannerAds()), "AdMob_1,AdMob_0");
    // Bidding folds the AdMob codes into one entry at unit 0: "a2,a1" becomes AdMob_0 alone. The
    // banner order above is not folded and keeps both units.
    EXPECT_EQ(Ads::RenderEntries(*ads.InterstitialAds()), "AdMob_0");
    EXPECT_EQ(Ads::RenderEntries(*ads.AdmobAds()), "AdMob_0");
    EXPECT_EQ(ads.RewardedVideoAds(AdPlacement::SkipReward), nullptr);
    // The log shows the order string as configured, before the networks that are not live are
    // taken out.
    EXPECT_TRUE(log.contains("[ads]SortBanner: a2,a1,f1,f2,u"));
    EXPECT_TRUE(log.contains("[ads]SortInterstitial: a2,a1,f1,f2,u"));
    EXPECT_EQ(Ads::Instance(), &ads);
}

TEST_F(AdsOrders, SortsApplyTheDisabledListsAndBidding) {
    struct Case {
        bool interBidding;
        const char* banner;
        const char* interstitial;
    };
    // US: banner "a2,a1,f1,f2,u", interstitial "a2,a1,f1,f2,u"; FBAd is out of banners.
    const Case cases[] = {
        {true, "AdMob_1,AdMob_0,UnityAd_0", "AdMob_0,FBAd_0,FBAd_1,UnityAd_0"},
        {false, "AdMob_1,AdMob_0,UnityAd_0", "AdMob_1,AdMob_0,FBAd_0,FBAd_1,UnityAd_0"},
    };
    for (const Case& c : cases) {
        // Set before the manager is made, since start-up already builds the interstitial order
        // with it.
        Ads::InterBidding = c.interBidding;
        Ads& ads = makeAds([](Ads& a) { a.adDisabled.clear(); });
        EXPECT_EQ(Ads::RenderEntries(*ads.BannerAds()), c.banner);
        EXPECT_EQ(Ads::RenderEntries(*ads.InterstitialAds()), c.interstitial) << c.interBidding;
        // The old manager has to be gone before the next pass, or the new one would find an
        // instance and destroy itself. The frame lets the destruction take effect.
        ctx.world().destroy(&ads.gameObject());
        ctx.frames(1);
    }
}

// Only AdMob is folded: a2 turns into AdMob_0 and a1 disappears, while f2 and f1 keep their units
// 1 and 0 and their places.
TEST_F(AdsOrders, InterstitialBiddingKeepsTheFirstAdMobEntryAtUnitZero) {
    useDevice("desktop", "BR");  // "a2,a1,u,f2,f1"
    Ads& ads = makeAds([](Ads& a) { a.adDisabled.clear(); });
    EXPECT_EQ(Ads::RenderEntries(*ads.InterstitialAds()), "AdMob_0,UnityAd_0,FBAd_1,FBAd_0");
}

TEST_F(AdsOrders, AnUnchangedOrderStringIsNotRebuilt) {
    Ads& ads = makeAds();
    Ads::AdList list = ads.BannerAds();
    (*list)[0].IdIdx = 9;  // marks the current contents
    // Each request sorts the banner order again before it walks it. A rebuild from the unchanged
    // string would put unit 1 back over the 9.
    ads.ShowBanner({});
    ads.ShowBanner({});
    EXPECT_EQ(ads.BannerAds(), list) << "the list object stays the same";
    EXPECT_EQ((*list)[0].IdIdx, 9);
    EXPECT_EQ(log.count("[ads]ShowBanner: AdMob_9,AdMob_0"), 2);
}

TEST_F(AdsOrders, ABlankOrderKeepsThePreviousOne) {
    Ads& ads = makeAds();
    auto& service = useRemoteConfig();
    service.setDefaultsAsync({{"ad_banner", R"({"default": "  "})"}}, {});
    service.update();
    AdsRemoteConfig::isRemoteConfigInitialized = true;
    ads.SortBanner();
    EXPECT_EQ(Ads::RenderEntries(*ads.BannerAds()), "AdMob_1,AdMob_0");
    // The two blanks after the prefix show that the blank value really was read, so the old order
    // survived because of it and not because the sort was skipped.
    EXPECT_TRUE(log.contains("[ads]SortBanner:   "));
}

TEST_F(AdsOrders, ALaterRemoteOrderTakesEffectOnTheNextRequestInTheSameListObject) {
    Ads& ads = makeAds();
    // Taken before the remote values arrive: whoever holds this pointer must see the new order
    // without asking for it again.
    Ads::AdList list = ads.BannerAds();
    auto& service = useRemoteConfig();
    service.setDefaultsAsync({{"ad_banner", R"({"us": "a3,a1"})"}}, {});
    service.update();
    AdsRemoteConfig::isRemoteConfigInitialized = true;
    ads.ShowBanner({});
    EXPECT_EQ(ads.BannerAds(), list);
    EXPECT_EQ(Ads::RenderEntries(*list), "AdMob_2,AdMob_0");
}

TEST_F(AdsOrders, RewardedOrdersExistOnlyForTheConfiguredPlacements) {
    Ads& ads = makeAds([](Ads& a) {
        a.adDisabled.clear();
        a.rewardedVideoPlacements = {AdPlacement::Coin, AdPlacement::SkipReward};
    });
    // "f2,u,f1,a1,a2" with bidding.
    ASSERT_NE(ads.RewardedVideoAds(AdPlacement::Coin), nullptr);
    // The fold happens where the first AdMob code stands: a1 becomes AdMob_0 and a2 is dropped,
    // while FBAd keeps units 1 and 0.
    EXPECT_EQ(Ads::RenderEntries(*ads.RewardedVideoAds(AdPlacement::Coin)), "FBAd_1,UnityAd_0,FBAd_0,AdMob_0");
    EXPECT_NE(ads.RewardedVideoAds(AdPlacement::Coin), ads.RewardedVideoAds(AdPlacement::SkipReward));
    EXPECT_EQ(ads.RewardedVideoAds(AdPlacement::Revive), nullptr);
    EXPECT_FALSE(ads.IsRewardedVideoReady(AdPlacement::Coin));
    // One ready network anywhere in the placement's order is enough; UnityAd is second here.
    net(Advertiser::UnityAd).rewardedReady = true;
    EXPECT_TRUE(ads.IsRewardedVideoReady(AdPlacement::Coin));
    EXPECT_FALSE(ads.IsRewardedVideoReady(AdPlacement::Revive)) << "no order for the placement";
}

TEST_F(AdsOrders, RewardedRequestForAPlacementWithoutOrderTakesTheFirstOrder) {
    Ads& ads = makeAds([](Ads& a) {
        a.adDisabled.clear();
        a.rewardedVideoPlacements = {AdPlacement::ShopVideo, AdPlacement::SkipReward};
    });
    // The fixture fills nets when the manager creates its adapters, so replies can only be set
    // after makeAds.
    for (auto& [ad, n] : nets)
        n->reply = ScriptedNetwork::Reply::Fail;
    Result r;
    ads.ShowRewardedVideo(recorder(r), AdPlacement::Revive);
    EXPECT_TRUE(log.contains("[ads]ShowRewardedVideo<Revive>: FBAd_1,UnityAd_0,FBAd_0,AdMob_0"))
        << "SkipReward's order comes first";
    // The 4 is the number of entries in the order, all of which fail before the result arrives.
    EXPECT_EQ(framesUntil(r), 2 + 4);
    ASSERT_EQ(net(Advertiser::FBAd).calls.size(), 2u);
    // The first call belongs to the entry FBAd_1, yet the network is handed unit 0.
    EXPECT_EQ(net(Advertiser::FBAd).calls[0].idIdx, 0) << "bidding asks every entry at unit 0";
    EXPECT_FALSE(r.succ);
}

TEST_F(AdsOrders, HideBannerAsksEveryEntryAndClearsTheSwitch) {
    Ads::CanShowBanner = true;
    Ads& ads = makeAds();
    ads.HideBanner();  // no banner was ever shown
    EXPECT_FALSE(Ads::CanShowBanner);
    // Hiding goes by entry and not by network, so AdMob_1 and AdMob_0 each cause a call.
    EXPECT_EQ(net(Advertiser::AdMob).bannerHides, 2) << "AdMob is listed twice in the banner order";
    ads.ShowBanner({});
    EXPECT_TRUE(Ads::CanShowBanner);
}

TEST_F(AdsOrders, ASecondManagerDestroysItselfAndTheFirstStays) {
    Ads& first = makeAds();
    engine::GameObject* second = ctx.world().createObject("Ads2");
    // This object is active already, so the component starts at once, while the first manager is
    // still the instance.
    second->addComponent<Ads>();
    ctx.frames(1);
    EXPECT_EQ(ctx.world().find("Ads2"), nullptr);
    EXPECT_EQ(Ads::Instance(), &first);
    EXPECT_EQ(net(Advertiser::AdMob).sdkParams, 1) << "the second copy started nothing";
}

TEST_F(AdsOrders, DestroyingTheManagerClosesEveryAdapter) {
    Ads& ads = makeAds([](Ads& a) { a.adDisabled.clear(); });
    ctx.world().destroy(&ads.gameObject());
    ctx.frames(1);
    EXPECT_EQ(Ads::Instance(), nullptr);
    // The fixture shares ownership of the networks, so their counters can still be read after the
    // manager is gone.
    for (auto& [ad, n] : nets)
        EXPECT_EQ(n->destroyed, 1) << advertiserName(ad);
}
