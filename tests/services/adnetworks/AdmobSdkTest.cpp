/*
 * Drives the simulated AdMob SDK on a clock that the test moves by hand. Each test builds an Admob
 * from a JSON profile, creates ads, sets their callbacks, and then advances the clock so that
 * loads, shows and refreshes fall due. The recorded callbacks are compared in order, which covers
 * interstitials, rewarded ads, banners and rewarded interstitials. Ads are created through static
 * functions that take no SDK, so the Admob has to exist before them.
 */
#include <thread>

#include <gtest/gtest.h>

#include "services/adnetworks/AdmobBannerView.h"
#include "services/adnetworks/AdmobInterstitialAd.h"
#include "services/adnetworks/AdmobRewardedAd.h"
#include "services/adnetworks/AdmobRewardedInterstitialAd.h"
#include "services/adnetworks/AdmobSdk.h"
#include "tests/services/adnetworks/ManualSandbox.h"

using namespace services;
using Strings = std::vector<std::string>;

namespace {

// Sets up a sandbox and an SDK on it, and installs that SDK as the global instance. `box` must
// stay declared before `sdk`: members are built in that order, and the SDK's constructor takes the
// sandbox out of the box. They are destroyed in reverse, so the sandbox outlives the SDK.
struct Admob {
    explicit Admob(std::string_view profile, std::uint32_t seed = 1) : box("admob", profile, seed), sdk(*box.sandbox) {
        AdmobSdk::setInstance(&sdk);
    }
    ManualSandbox box;
    AdmobSdk sdk;
};

}  // namespace

TEST(AdmobSdk, AnInterstitialShowsOnlyOnceLoadedAndClosesAfterItsCountdown) {
    Admob a(R"({"admob": {"latency_ms": 500, "show_seconds": 4}})");
    auto ad = AdmobInterstitialAd::Create("unit");
    Strings seen;
    ad->OnAdLoaded = [&] { seen.push_back("loaded"); };
    ad->OnAdOpening = [&] { seen.push_back("opening"); };
    ad->OnAdClosed = [&] { seen.push_back("closed"); };
    ad->Show();  // nothing loaded: nothing happens
    ad->LoadAd();
    // With a latency of 0.5 s the ad is still loading at 0.45 s and is ready by 0.55 s.
    a.box.advance(0.45);
    EXPECT_FALSE(ad->IsLoaded());
    a.box.advance(0.1);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());  // used up by the show
    // The show lasts 4 s: after 3.9 s the ad is still open, and the next step to 4.1 s closes it.
    a.box.advance(3.9);
    EXPECT_EQ(seen, (Strings{"loaded", "opening"}));
    a.box.advance(0.2);
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "closed"}));
    EXPECT_EQ(a.box.events.front(), R"(,"network":"admob","event":"loaded","unit":"unit")");
}

TEST(AdmobSdk, ALoadedInterstitialExpiresAfterAnHour) {
    Admob a("{}");
    auto ad = AdmobInterstitialAd::Create("unit");
    ad->LoadAd();
    a.box.advance(1.0);
    ASSERT_TRUE(ad->IsLoaded());
    // Moves the clock itself without going through advance(). The ad loaded somewhere in the first
    // second, so its age is now between 3598 and 3599 s, just under the hour. Two seconds more put
    // it at 3600 s or beyond, wherever in that second the load fell.
    a.box.now += 3598.0;
    EXPECT_TRUE(ad->IsLoaded());
    a.box.now += 2.0;
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(AdmobSdk, LoadsThatDoNotFillSayWhy) {
    Admob a(R"({"admob": {"fill": "never"}})");
    std::string never, empty;
    auto ad = AdmobInterstitialAd::Create("unit");
    ad->OnAdFailedToLoad = [&](const std::string& m) { never = m; };
    ad->LoadAd();
    // This unit is under the same "never" fill rule, yet its error names the empty id: the id is
    // checked ahead of the fill.
    auto blank = AdmobRewardedAd::Create("");
    blank->OnAdFailedToLoad = [&](const std::string& m) { empty = m; };
    blank->LoadAd();
    a.box.advance(1.0);
    EXPECT_EQ(never, "No fill.");
    EXPECT_EQ(empty, "Invalid ad unit id.");
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(AdmobSdk, FillChancesFollowTheRunsSeed) {
    // Each call builds a new Admob, so the random sequence starts over from the seed. A character
    // of the result stands for one load, '1' for filled and '0' for not.
    auto draws = [](std::uint32_t seed) {
        Admob a(R"({"admob": {"fill": 0.5}})", seed);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            auto ad = AdmobInterstitialAd::Create("unit");
            ad->LoadAd();
            a.box.advance(1.0);
            out += ad->IsLoaded() ? '1' : '0';
        }
        return out;
    };
    const std::string first = draws(3);
    EXPECT_EQ(first, draws(3));
    // Both outcomes must occur, or a chance that always or never fills would pass the comparison
    // above too. The seed is fixed, so this can't fail by bad luck.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST(AdmobSdk, RewardedAdsGrantTheRewardOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* profile;
        Strings order;
    };
    // The reward normally comes before the close, an early close brings none, and "after_close"
    // swaps the two. A silent unit reports nothing after Show(), not even the opening, so game
    // code can't count on a close arriving.
    const Case cases[] = {
        {R"({"admob": {"viewer": "watch"}})", {"opening", "reward", "closed"}},
        {R"({"admob": {"viewer": "close"}})", {"opening", "closed"}},
        {R"({"admob": {"reward": "after_close"}})", {"opening", "closed", "reward"}},
        {R"({"admob": {"silent": true}})", {}},
    };
    for (const Case& c : cases) {
        Admob a(c.profile);
        auto ad = AdmobRewardedAd::Create("r");
        Strings seen;
        ad->OnAdOpening = [&] { seen.push_back("opening"); };
        ad->OnUserEarnedReward = [&](const AdmobReward& r) {
            EXPECT_GT(r.Amount, 0.0);
            seen.push_back("reward");
        };
        ad->OnAdClosed = [&] { seen.push_back("closed"); };
        ad->LoadAd();
        a.box.advance(1.0);
        ad->Show();
        // Long enough for the default show to run out, as these profiles set no "show_seconds".
        a.box.advance(10.0);
        EXPECT_EQ(seen, c.order) << c.profile;
    }
}

TEST(AdmobSdk, EventsOfAnOtherThreadUnitComeFromAnotherThreadBeforeTheFrameGoesOn) {
    Admob a(R"({"admob": {"thread": "other"}})");
    auto ad = AdmobInterstitialAd::Create("unit");
    // A default-made id stands for no thread, so the first check below shows that the callback ran
    // at all and the second that it ran elsewhere. The variable is read without a lock, which
    // relies on the callback having finished before advance() returns.
    std::thread::id where;
    ad->OnAdLoaded = [&] { where = std::this_thread::get_id(); };
    ad->LoadAd();
    a.box.advance(1.0);
    EXPECT_NE(where, std::thread::id());
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(AdmobSdk, ABannerViewRefreshesItselfEverySixtySecondsWhileVisible) {
    Admob a("{}");
    auto view = AdmobBannerView::Create("b", AdmobAdSize::Banner(), AdmobAdPosition::Bottom);
    int loads = 0;
    view->OnAdLoaded = [&] { ++loads; };
    view->LoadAd();
    a.box.advance(1.0);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(view->isOnScreen());  // a new view shows itself once loaded
    // The first load came within the first second, so at 60 s in total the banner is not yet 60 s
    // old, and at 61 s it is. That is why one second decides between one load and two.
    a.box.advance(59.0);
    EXPECT_EQ(loads, 1);
    a.box.advance(1.0);
    EXPECT_EQ(loads, 2);
    view->Hide();
    a.box.advance(120.0);
    EXPECT_EQ(loads, 2);  // hidden: no refresh
    view->Show();
    // Just over one refresh period after the banner is visible again gives exactly one more load:
    // the periods missed while hidden are not made up for.
    a.box.advance(61.0);
    EXPECT_EQ(loads, 3);
    view->Destroy();
    // Destroy() ends the refreshing for good. More than three periods pass without a load, though
    // the view was visible until then.
    a.box.advance(200.0);
    EXPECT_EQ(loads, 3);
}

TEST(AdmobSdk, ATappedBannerOpensLeavesTheAppAndCloses) {
    Admob a(R"({"admob": {"viewer": "tap"}})");
    auto view = AdmobBannerView::Create("b", AdmobAdSize::MediumRectangle(), AdmobAdPosition::Bottom);
    view->LoadAd();
    a.box.advance(5.0);
    EXPECT_EQ(a.box.names(), (Strings{"loaded", "opening", "leavingApplication", "closed"}));
    // A medium rectangle is 250 units high, and the device scale turns that into pixels.
    EXPECT_EQ(view->GetHeightInPixels(), 250.0f * AdmobSdk::DeviceScale());
}

TEST(AdmobSdk, ARewardedInterstitialLoadsThroughItsHandlerAndShowsOnce) {
    Admob a("{}");
    std::shared_ptr<AdmobRewardedInterstitialAd> ad;
    // The ad does not exist for the caller until the handler delivers it. Copying the pointer into
    // `ad` keeps it alive for the shows below.
    AdmobRewardedInterstitialAd::LoadAd("ri", [&](auto loaded, const std::string& error) {
        EXPECT_TRUE(error.empty());
        ad = loaded;
    });
    a.box.advance(1.0);
    ASSERT_TRUE(ad);
    Strings seen;
    ad->OnAdDidPresentFullScreenContent = [&] { seen.push_back("presented"); };
    ad->OnAdDidDismissFullScreenContent = [&] { seen.push_back("dismissed"); };
    ad->OnAdFailedToPresentFullScreenContent = [&](const std::string&) { seen.push_back("failed"); };
    ad->Show([&](const AdmobReward&) { seen.push_back("reward"); });
    a.box.advance(10.0);
    // The first show used the ad up, so this one reports "failed" through the ad's own callback.
    // The empty handler is fine here, as no reward follows.
    ad->Show({});
    a.box.advance(1.0);
    EXPECT_EQ(seen, (Strings{"presented", "reward", "dismissed", "failed"}));

    std::string error;
    // A failed load calls the same handler, this time with a message, so a caller tells the two
    // outcomes apart by whether the error is empty.
    AdmobRewardedInterstitialAd::LoadAd("", [&](auto, const std::string& e) { error = e; });
    a.box.advance(1.0);
    EXPECT_EQ(error, "Invalid ad unit id.");
}

TEST(AdmobSdk, StartsWithTheStatusOfItsMediationAdapters) {
    Admob a("{}");
    AdmobInitializationStatus status;
    // `status` starts out empty, so the size check below also proves that the handler ran.
    a.sdk.Initialize([&](const AdmobInitializationStatus& s) { status = s; });
    a.box.advance(1.0);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].Name, AdmobSdk::kAdapterClassName);
    EXPECT_TRUE(status[0].Ready);
}
