/*
 * Checks how the order of ad networks and the interstitial ruler are chosen: from the built-in
 * texts until the remote service is ready, from the service's texts afterwards. A case reaches the
 * ready state either through remoteTexts(), which sets the texts and the ready flag by hand, or
 * through makeAds() or Init(), which run the real start-up while frames are stepped. Texts are
 * JSON objects: an order text maps country names to orders, a ruler text maps "start|interval"
 * names to lists of countries. Results are judged by the returned values, the events the service
 * recorded and the lines in the log.
 */
#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/analytics/GAWrapper.h"
#include "game/profile/Game.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

class RemoteAdConfig : public AdsFixture {
protected:
    /// The service ready with these texts as its values (remote texts: no "local" member).
    services::RemoteConfigService& remoteTexts(std::map<std::string, std::string, std::less<>> values) {
        auto& s = useRemoteConfig();
        // The defaults are handed over asynchronously, with an empty completion callback, so
        // update() must follow before getString() gives these texts.
        s.setDefaultsAsync(std::move(values), {});
        s.update();
        // Start-up normally sets this flag. Without it the getters would keep answering from the
        // built-in texts and ignore the service.
        AdsRemoteConfig::isRemoteConfigInitialized = true;
        return s;
    }
};

}  // namespace

TEST_F(RemoteAdConfig, BuiltInOrdersPerCountry) {
    struct Case {
        const char* platform;
        const char* country;
        const char* banner;
        const char* interstitial;
        const char* rewarded;
    };
    // A country without an entry of its own, such as FR, gets the same row as an empty country,
    // and so does iOS whatever its locale. Among these rows the banner order differs for US alone,
    // which starts with a2 instead of a1.
    const Case cases[] = {
        {"desktop", "US", "a2,a1,f1,f2,u", "a2,a1,f1,f2,u", "f2,u,f1,a1,a2"},
        {"desktop", "TR", "a1,a2,f1,f2,u", "f2,f1,u,a1,a2", "f2,u,f1,a1,a2,a3,f3"},
        {"desktop", "BR", "a1,a2,f1,f2,u", "a2,a1,u,f2,f1", "f2,u,f1,a1,a2,a3,f3"},
        {"desktop", "CN", "a1,a2,f1,f2,u", "u,f2,a1,a2,f1", "u,f2,a1,a2,f1"},
        {"desktop", "FR", "a1,a2,f1,f2,u", "a2,a1,f1,f2,u", "f2,u,f1,a1,a2"},
        {"desktop", "", "a1,a2,f1,f2,u", "a2,a1,f1,f2,u", "f2,u,f1,a1,a2"},
        {"android", "TR", "a1,a2,f1,f2,u", "f2,f1,u,a1,a2", "f2,u,f1,a1,a2,a3,f3"},  // locale says TR
        {"ios", "TR", "a1,a2,f1,f2,u", "a2,a1,f1,f2,u", "f2,u,f1,a1,a2"},            // iOS: always default
    };
    // No service text is set in this test, so every answer here comes from the built-in texts.
    for (const Case& c : cases) {
        useDevice(c.platform, c.country);
        EXPECT_EQ(AdsRemoteConfig::GetBannerOrder(), c.banner) << c.platform << " " << c.country;
        EXPECT_EQ(AdsRemoteConfig::GetInterstitialOrder(), c.interstitial) << c.platform << " " << c.country;
        // Revive can stand for the other rewarded placements, because start-up registers one
        // shared rewarded text under each of their keys.
        EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::Revive), c.rewarded)
            << c.platform << " " << c.country;
    }
}

TEST_F(RemoteAdConfig, CountryFromTheDevice) {
    useDevice("desktop", "US");
    EXPECT_EQ(AdsRemoteConfig::GetISOCode(), "US");
    useDevice("desktop", "");
    // An empty country, and iOS, give "unknown" rather than an empty code. No order text lists
    // that name, so the lookup ends at the default entry.
    EXPECT_EQ(AdsRemoteConfig::GetISOCode(), "unknown");
    useDevice("ios", "US");
    EXPECT_EQ(AdsRemoteConfig::GetISOCode(), "unknown");
    useDevice("android", "TR");
    // Clearing the log first makes the checks below see just the lines of the next call.
    log.clear();
    EXPECT_EQ(AdsRemoteConfig::GetISOCodeOnAndroid(), "TR");
    EXPECT_TRUE(log.contains("Android lang: "));
    EXPECT_TRUE(log.contains("_TR"));
    EXPECT_EQ(device->bridge().liveObjects(), 0) << "the locale is released";
    // The returned order is dropped on purpose: the call is made for its log line, which shows TR
    // turned into tr before the lookup. Country names in the texts must therefore be in lower
    // case.
    AdsRemoteConfig::GetInterstitialOrder();
    EXPECT_TRUE(log.contains("[ads]country: tr")) << "looked up in lower case";
}

TEST_F(RemoteAdConfig, RemoteKeyPerPlacement) {
    // The value 42 matches no named placement and gets the fallback key ad_config, so an
    // unexpected value still has a key to read.
    const std::pair<AdPlacement, const char*> cases[] = {
        {AdPlacement::Banner, "ad_banner"},     {AdPlacement::Interstitial, "ad_inter"},
        {AdPlacement::SkipReward, "ad_skip"},   {AdPlacement::Revive, "ad_revival"},
        {AdPlacement::Coin, "ad_mcoin"},        {AdPlacement::CarSkin, "ad_carskin"},
        {AdPlacement::ShopVideo, "ad_shopcar"}, {static_cast<AdPlacement>(42), "ad_config"},
    };
    for (auto [placement, key] : cases)
        EXPECT_EQ(AdsRemoteConfig::GetRemoteConfigKey(placement), key);
}

TEST_F(RemoteAdConfig, GetConfigStrOverTextsAndTheEventsEachSends) {
    // The events are those the service records during one call, in order. The error flag says
    // whether the call must log a GetConfigStr<Coin> line.
    struct Case {
        const char* text;
        const char* answer;
        std::vector<std::string> events;
        bool error;
    };
    // The device country is us. An exact country name wins over "default", and a "local" member
    // makes the answer count as local. Two events mean that the text was parsed and counted as
    // remote but gave no usable order; a text that is no JSON object fails earlier and sends the
    // local event alone. The fallback is a1,a2,f1,f2,u, not the built-in rewarded order for us. An
    // empty string under the country is a valid answer, while null is an error and stops "default"
    // from being tried.
    const Case cases[] = {
        {R"({"us": "a3", "default": "a1"})", "a3", {"remote ad config"}, false},
        {R"({"default": "a2", "local": ""})", "a2", {"local ad config"}, false},
        {R"({"default": 5})", "a1,a2,f1,f2,u", {"remote ad config", "local ad config"}, true},
        {R"({"US": "a3"})", "a1,a2,f1,f2,u", {"remote ad config", "local ad config"}, false},  // names are exact
        {R"({"fr": "a3"})", "a1,a2,f1,f2,u", {"remote ad config", "local ad config"}, false},
        {R"({"us": ""})", "", {"remote ad config"}, false},
        {R"({"us": null, "default": "a2"})", "a1,a2,f1,f2,u", {"remote ad config", "local ad config"}, true},
        {"not json", "a1,a2,f1,f2,u", {"local ad config"}, true},
        {"", "a1,a2,f1,f2,u", {"local ad config"}, true},
        {R"(["a1"])", "a1,a2,f1,f2,u", {"local ad config"}, true},
    };
    // The texts under test are passed as arguments, so the service needs none. It must still be
    // ready, since no vendor event is sent before that.
    auto& service = remoteTexts({});
    for (const Case& c : cases) {
        // The service's event list grows over the whole loop, so each case compares just the part
        // added after this position.
        std::size_t before = service.loggedEvents().size();
        log.clear();
        EXPECT_EQ(AdsRemoteConfig::GetConfigStr(c.text, AdPlacement::Coin), c.answer) << c.text;
        std::vector<std::string> events(service.loggedEvents().begin() + static_cast<long>(before),
                                        service.loggedEvents().end());
        EXPECT_EQ(events, c.events) << c.text;
        EXPECT_TRUE(log.contains("[ads]country: us")) << c.text;
        EXPECT_EQ(log.contains("[ads]GetConfigStr<Coin>: "), c.error) << c.text;
        // The "got remote config" line must appear exactly when the remote event was sent, so log
        // and events cannot drift apart.
        EXPECT_EQ(log.contains("[ads]got remote config"),
                  std::find(c.events.begin(), c.events.end(), "remote ad config") != c.events.end())
            << c.text;
    }
}

TEST_F(RemoteAdConfig, NoVendorEventBeforeTheServiceIsReady) {
    // The service is installed but the ready flag stays false. The order then comes from the
    // built-in US text, and the choice is logged without an event.
    auto& service = useRemoteConfig();
    EXPECT_EQ(AdsRemoteConfig::GetBannerOrder(), "a2,a1,f1,f2,u");
    EXPECT_TRUE(service.loggedEvents().empty());
    EXPECT_TRUE(log.contains("[ads]got local config"));
}

TEST_F(RemoteAdConfig, OrdersReadTheServiceOnceInitialised) {
    // Each getter reads the key of its own placement. The key ad_mcoin is left out, so Coin gets
    // an empty text and ends at the same fallback as the empty text in the table above.
    remoteTexts({{"ad_banner", R"({"default": "u"})"},
                 {"ad_inter", R"({"us": "f1"})"},
                 {"ad_skip", R"({"default": "a3"})"},
                 {"ad_config", R"({"default": "f3"})"}});
    EXPECT_EQ(AdsRemoteConfig::GetBannerOrder(), "u");
    EXPECT_EQ(AdsRemoteConfig::GetInterstitialOrder(), "f1");
    EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::SkipReward), "a3");
    EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(static_cast<AdPlacement>(42)), "f3");
    EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::Coin), "a1,a2,f1,f2,u") << "no value: empty text";
}

TEST_F(RemoteAdConfig, DebugModeSendsPerPlacementDesignEvents) {
    // A started analytics object (GAWrapper.Inited) needs the profile's store.
    auto prefs = engine::PreferenceStore::openInMemory();
    // The store is held by a plain pointer to the local object, so it must be cleared again before
    // this test returns.
    engine::PreferenceStore::setInstance(prefs.get());
    GGame::Game::Reset();
    ctx.world().createObject("GAWrapper")->addComponent<GAWrapper>();
    ASSERT_TRUE(GAWrapper::Inited());
    AdTrace trace("analytics");
    // This banner request must leave no design event, which is why two events are expected below
    // and not three.
    Ads::DEBUG = false;
    AdsRemoteConfig::GetBannerOrder();
    Ads::DEBUG = true;
    // A text without a "local" member counts as remote. The interstitial call after it finds no
    // ready service, uses the built-in text and counts as local.
    AdsRemoteConfig::GetConfigStr(R"({"default": "a1"})", AdPlacement::ShopVideo);
    AdsRemoteConfig::GetInterstitialOrder();
    Ads::DEBUG = false;
    analytics->flush();
    std::vector<std::string> designs;
    for (const std::string& l : trace.lines) {
        if (l.find("ads:config:") != std::string::npos) designs.push_back(l);
    }
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_NE(designs[0].find("ads:config:remote:ShopVideo"), std::string::npos) << designs[0];
    EXPECT_NE(designs[1].find("ads:config:local:Interstitial"), std::string::npos) << designs[1];
    // The order matters: the analytics object goes first and gets a frame to be removed while the
    // store is still set. Then the pointer is cleared, before prefs is released at the end of the
    // scope.
    ctx.world().destroy(ctx.world().find("GAWrapper"));
    ctx.frames(1);
    engine::PreferenceStore::setInstance(nullptr);
    GGame::Game::Reset();
}

TEST_F(RemoteAdConfig, RulerBeforeTheServiceIsReady) {
    // Zero differs from both expected numbers, so the checks prove that the call writes both
    // outputs even without a service.
    int start = 0, interval = 0;
    AdsRemoteConfig::GetInterstitialRuler(start, interval);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(interval, 15);
    EXPECT_TRUE(log.contains("[ads]GetInterstitialRuler: remote config not initialized, using 3|15"));
}

TEST_F(RemoteAdConfig, RulerPerCountryOverRemoteTexts) {
    struct Case {
        const char* text;
        const char* country;
        int start;
        int interval;
        const char* logged;  // a fragment of the log, or ""
    };
    // A member's name holds the start level and the seconds between ads: us gets start 5 and
    // interval 30, while a country in no list gets 2 and 60 from "default". A country's own entry
    // wins although the default member comes later.
    const char* usGb = R"({"5|30": ["us", "gb"], "2|60": ["default"]})";
    // A name that cannot be split into two numbers, such as "x|30" or "530", gives the built-in
    // 3|15. After an error, a country match already found is kept, but a default match is not
    // used.
    const Case cases[] = {
        {usGb, "US", 5, 30, ""},
        {usGb, "FR", 2, 60, ""},
        {usGb, "", 2, 60, ""},
        {R"({"2|60": ["default"], "5|30": ["default"]})", "FR", 5, 30, ""},  // later members win
        {R"({"4|20": ["fr"], "6|10": ["fr"]})", "FR", 6, 10, ""},
        {R"({"5|30": ["gb"]})", "FR", 3, 15, "[ads]ruler:null"},
        {R"({"x|30": ["default"]})", "FR", 3, 15, "[ads]GetInterstitialRuler: \"x|30\""},
        {R"({"530": ["default"]})", "FR", 3, 15, "[ads]GetInterstitialRuler: \"530\""},
        {R"({" 7 | 45 ": ["default"]})", "FR", 7, 45, ""},  // trimmed, white space around the numbers
        {R"({"8|40": ["fr"], "bad": "fr"})", "FR", 8, 40, "is not an array"},    // chosen before the error
        {R"({"bad": 1, "8|40": ["default"]})", "FR", 3, 15, "[ads]ruler:null"},  // no fallback after an error
        {"nonsense", "FR", 3, 15, "[ads]ruler:null"},
        {R"({"3|15": ["default"], "local": []})", "TR", 3, 15, ""},  // the built-in text
    };
    for (const Case& c : cases) {
        useDevice("desktop", c.country);
        remoteTexts({{"ad_inter_country", c.text}});
        // Cleared after the service is set up, because a "ruler:null" line left by an earlier case
        // would fail the check of a later one.
        log.clear();
        int start = 0, interval = 0;
        AdsRemoteConfig::GetInterstitialRuler(start, interval);
        EXPECT_EQ(start, c.start) << c.text << " " << c.country;
        EXPECT_EQ(interval, c.interval) << c.text << " " << c.country;
        // A log fragment does not imply the 3|15 fallback: the "8|40" row with the bad member
        // keeps its answer and still logs the error.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.text;
        } else {
            EXPECT_FALSE(log.contains("ruler:null")) << c.text;
        }
    }
}

TEST_F(RemoteAdConfig, StartUpHandsOverTheDefaultsFetchesAndActivates) {
    // The 200 ms latency leaves a span in which the defaults are in force but the fetch is still
    // running. The value is a JSON text inside JSON, hence the escaped quotes.
    auto& service = useRemoteConfig(R"({"latency_ms": 200, "values": {"ad_inter": "{\"us\": \"f1,a2\"}"}})");
    // Clearing the disabled list lets the other networks take part, so the rendered order below
    // shows more than one.
    Ads& ads = makeAds([](Ads& a) { a.adDisabled.clear(); });
    EXPECT_FALSE(AdsRemoteConfig::isRemoteConfigInitialized);
    ctx.frames(1);  // dependency check answers
    EXPECT_EQ(AdsRemoteConfig::dependencyStatus, services::DependencyStatus::Available);
    EXPECT_EQ(service.loggedEvents(), std::vector<std::string>{"[vem]init ads"});
    for (const char* key : {"ad_skip", "ad_revival", "ad_mcoin", "ad_carskin", "ad_shopcar", "ad_config"})
        EXPECT_EQ(service.getString(key), "") << "not in force yet";
    ctx.frames(1);  // the defaults are in
    EXPECT_TRUE(AdsRemoteConfig::isRemoteConfigInitialized);
    EXPECT_TRUE(log.contains("[ads]RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.contains("[ads]Fetching data..."));
    EXPECT_EQ(service.getString("ad_banner"), AdsRemoteConfig::local_banner_order_str);
    EXPECT_EQ(service.getString("ad_inter_country"), AdsRemoteConfig::local_interstitial_ruler_str);
    for (const char* key : {"ad_skip", "ad_revival", "ad_mcoin", "ad_carskin", "ad_shopcar", "ad_config"})
        EXPECT_EQ(service.getString(key), AdsRemoteConfig::local_rewarded_video_order_str) << key;
    // Until the fetched values are active, the defaults answer: the built-in texts, counted as local.
    ads.ShowInterstitial({});
    EXPECT_EQ(service.loggedEvents().back(), "local ad config");
    // Bidding also set every unit of the shown order to 0.
    EXPECT_EQ(Ads::RenderEntries(*ads.InterstitialAds()), "AdMob_0,FBAd_0,FBAd_0,UnityAd_0");
    // 0.3 s outlasts the 200 ms latency, so the fetch has ended and its values have been
    // activated.
    ctx.seconds(0.3);
    EXPECT_TRUE(log.contains("[ads]Fetch completed successfully!"));
    EXPECT_TRUE(log.contains("[ads]Remote data loaded and ready (last fetch time 2026-01-01 00:00:00)."));
    ctx.frames(1);
    ads.ShowInterstitial({});
    EXPECT_EQ(service.loggedEvents().back(), "remote ad config");
    // The fetched text "f1,a2" gives FBAd before AdMob, which proves that the order now follows
    // the remote value and not the built-in one.
    EXPECT_EQ(Ads::RenderEntries(*ads.InterstitialAds()), "FBAd_0,AdMob_0");
}

TEST_F(RemoteAdConfig, FetchOutcomesAreLogged) {
    struct Case {
        const char* fetch;
        std::vector<std::string> lines;
    };
    // A fault logs the general error line without a reason line. A pending fetch is reported as
    // completed, yet brings no new values.
    const Case cases[] = {
        {"failure", {"[ads]Fetch encountered an error.", "[ads]Fetch failed for unknown reason"}},
        {"throttled", {"[ads]Fetch encountered an error.", "[ads]Fetch throttled until 2026-01-01 00:01:00"}},
        {"pending", {"[ads]Fetch completed successfully!", "[ads]Latest Fetch call still pending."}},
        {"cancelled", {"[ads]Fetch canceled."}},
        {"faulted", {"[ads]Fetch encountered an error."}},
    };
    for (const Case& c : cases) {
        // The start-up of the previous case leaves this flag set, so it is reset to let each case
        // begin from the state before start-up.
        AdsRemoteConfig::isRemoteConfigInitialized = false;
        log.clear();
        auto& service = useRemoteConfig(std::string(R"({"latency_ms": 0, "throttle_ms": 60000, "fetch": ")") + c.fetch +
                                        R"(", "values": {"ad_banner": "{\"default\": \"u\"}"}})");
        AdsRemoteConfig::Init();
        // The dependency check and the defaults take a frame each, as in the start-up test; the
        // remaining frames let the fetch, which has no latency, report its outcome.
        ctx.frames(4);
        std::vector<std::string> fetchLines;
        for (const auto& l : log.lines()) {
            // The space after "Fetch" keeps out the "Fetching data..." line. "Remote data" is
            // collected although no case expects it, so an unexpected success would make the
            // comparison fail.
            if (l.text.find("[ads]Fetch ") == 0 || l.text.find("[ads]Latest") == 0 ||
                l.text.find("[ads]Remote data") == 0)
                fetchLines.push_back(l.text);
        }
        EXPECT_EQ(fetchLines, c.lines) << c.fetch;
        EXPECT_EQ(service.getString("ad_banner"), AdsRemoteConfig::local_banner_order_str)
            << c.fetch << ": the defaults stay in force";
    }
}

TEST_F(RemoteAdConfig, AFailedDependencyCheckKeepsTheBuiltInTexts) {
    auto& service = useRemoteConfig(R"({"dependency": "unavailable_updating"})");
    makeAds();
    ctx.frames(5);
    EXPECT_EQ(AdsRemoteConfig::dependencyStatus, services::DependencyStatus::UnavailableUpdating);
    EXPECT_FALSE(AdsRemoteConfig::isRemoteConfigInitialized);
    EXPECT_TRUE(log.contains("[ads]Could not resolve all remote config dependencies: unavailable_updating"));
    // Start-up stops at the failed check: the "init ads" event is not sent and the defaults are
    // not handed over, so the service still answers with an empty text.
    EXPECT_TRUE(service.loggedEvents().empty());
    EXPECT_EQ(service.getString("ad_banner"), "");
}

TEST_F(RemoteAdConfig, SwitchedOffOrMissingServiceMeansBuiltInTexts) {
    // The switch must be off before makeAds(), which is where start-up would begin.
    AdsRemoteConfig::EnableRemoteConfig = false;
    auto& service = useRemoteConfig();
    makeAds();
    ctx.frames(5);
    EXPECT_FALSE(AdsRemoteConfig::isRemoteConfigInitialized);
    EXPECT_TRUE(service.loggedEvents().empty());
    AdsRemoteConfig::EnableRemoteConfig = true;
    // With the switch on again but no service installed, Init() must log the fact and return.
    services::RemoteConfigService::setInstance(nullptr);
    AdsRemoteConfig::Init();
    EXPECT_TRUE(log.contains("ads: no remote-configuration service"));
}

TEST_F(RemoteAdConfig, WithBothLogSwitchesOffNothingIsWrittenAndNoToastShown) {
    Logger::Enable = false;
    useDevice("android", "TR");
    ToastMessage::Instance().Init();
    log.clear();
    AdsRemoteConfig::GetBannerOrder();
    Logger::Log("x");
    // rfind with position 0 matches at the start of the line alone, so other engine lines that
    // merely contain the tag are allowed.
    for (const auto& l : log.lines())
        EXPECT_NE(l.text.rfind("[ads]", 0), 0u) << l.text;
    EXPECT_TRUE(device->bridge().shownToasts().empty());
    // Logger::DEBUG by itself is enough for a line and a toast, although Logger::Enable is still
    // off. The earlier "x" made no toast, so exactly one is expected.
    Logger::DEBUG = true;
    Logger::Log("hello");
    Logger::DEBUG = false;
    ASSERT_EQ(device->bridge().shownToasts().size(), 1u);
    EXPECT_EQ(device->bridge().shownToasts()[0], "hello");
    EXPECT_TRUE(log.contains("ToastMessage: Running on UI thread"));
}
