// The analytics object's start-up, A/B bucket, remote reads and rewarded-video timer.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/analytics/GAWrapper.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/support/LogCapture.h"

namespace {
// A run seed whose A/B draw lands in the wanted half.
std::uint32_t seedDrawing(bool high) {
    // Seeds are tried from 1 upward and judged by the first value each one draws; exactly 0.5
    // counts as high. There is no upper limit, so the loop ends only when a seed matches.
    for (std::uint32_t seed = 1;; ++seed) {
        engine::Random r(seed);
        if ((r.value() >= 0.5f) == high) return seed;
    }
}
}  // namespace

TEST_F(AnalyticsFixture, StartUpKeepsOneInstanceAcrossSceneLoads) {
    testing_support::LogCapture log;
    // Asked before makeWrapper, because the flag is static and turns true with the first wrapper.
    EXPECT_FALSE(GAWrapper::Inited());
    GAWrapper& first = makeWrapper();
    EXPECT_EQ(GAWrapper::Instance(), &first);
    EXPECT_TRUE(GAWrapper::Inited());
    EXPECT_TRUE(service->initialised());
    EXPECT_TRUE(log.contains("onCommandCenterUpdate"));
    EXPECT_TRUE(log.contains("IsCommandCenterReady false"));
    ASSERT_TRUE(first.ABTest.has_value());

    engine::GameObject* second = world->createObject("GAWrapper (copy)");
    // Adding the component is enough for the copy to give way: its object is queued for
    // destruction before another frame runs, and Instance() still names the first wrapper.
    second->addComponent<GAWrapper>();
    EXPECT_TRUE(second->destroyQueued());
    EXPECT_EQ(GAWrapper::Instance(), &first);
    EXPECT_EQ(trace.lines.size(), 1u);  // the copy sent no second dimension

    // The plain object is the control. Its disappearance proves that the load really cleared the
    // scene, so the wrapper's survival means it was kept on purpose.
    world->createObject("Plain");
    frames(1);
    ASSERT_TRUE(world->scenes().load("Empty"));  // a Single load destroys everything not kept
    frames(1);
    EXPECT_EQ(world->find("Plain"), nullptr);
    EXPECT_EQ(GAWrapper::Instance(), &first);
    EXPECT_NE(world->find("GAWrapper"), nullptr);
}

TEST_F(AnalyticsFixture, TheRemoteNoticeIsLoggedWhenTheConfigurationBecomesReady) {
    GAWrapper& g = makeWrapper();
    (void)g;
    // The capture opens after makeWrapper, so the notice written at start-up is not counted and
    // the one line found below comes from the configuration turning ready.
    testing_support::LogCapture log;
    frames(60);  // the stand-in's half-second delay, in real time
    ASSERT_TRUE(service->isRemoteConfigsReady());
    EXPECT_EQ(log.count("onCommandCenterUpdate"), 1);
    EXPECT_FALSE(log.contains("IsCommandCenterReady false"));
}

TEST_F(AnalyticsFixture, RemoteReadsGiveDefaultsUntilReadyThenParsedValues) {
    // The process id in the name keeps test runs on the same machine out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("twofold-gawrapper-remote-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    remoteFile = dir / "remote.json";
    // The numbers probe the edges of the parser: a trailing letter, blanks around the digits, a
    // minus sign, a plus sign and a value too large for a 32-bit int.
    std::ofstream(remoteFile) << R"({"show_ad": "0", "inter_touch": "2", "banner": "2", "in_startlv": "4x",
        "in_interval": " 20 ", "in_played": "-2", "in_ruler": "1", "in_order": "99999999999", "d_rw_lv": "+4"})";
    // The restart comes after the file is written and remoteFile is set, so the new service starts
    // with both in place.
    stop();
    start();
    makeWrapper();
    // Not ready: every default.
    EXPECT_EQ(GAWrapper::InterstitialStartLevel(), 3);
    EXPECT_EQ(GAWrapper::InterstitialInterval(), 15);
    EXPECT_EQ(GAWrapper::InterstitialLevel(), 1);
    EXPECT_EQ(GAWrapper::InterstitialRuler(), 0);
    // This switch defaults to true while the two below default to false: with no configuration at
    // hand, ads are shown.
    EXPECT_TRUE(GAWrapper::ShowAd());
    EXPECT_FALSE(GAWrapper::InterstitialBeforeResult());
    EXPECT_FALSE(GAWrapper::IsShowUIBanner());
    EXPECT_EQ(GAWrapper::DoubleRewardStartLevel(), 1);
    // The key is already in the file, yet the caller's own fallback is returned until the
    // configuration is ready.
    EXPECT_EQ(GAWrapper::GetRemoteString("show_ad", "dflt"), "dflt");

    frames(60);
    ASSERT_TRUE(service->isRemoteConfigsReady());
    EXPECT_FALSE(GAWrapper::ShowAd());                    // "0"
    EXPECT_FALSE(GAWrapper::InterstitialBeforeResult());  // 2 is not 1
    EXPECT_FALSE(GAWrapper::IsShowUIBanner());            // 2 is not 1
    EXPECT_EQ(GAWrapper::InterstitialStartLevel(), 3);    // "4x" is not an integer
    EXPECT_EQ(GAWrapper::InterstitialInterval(), 20);
    // A negative number is passed on as it is, neither clamped nor replaced by the default of 1.
    EXPECT_EQ(GAWrapper::InterstitialLevel(), -2);
    EXPECT_EQ(GAWrapper::InterstitialRuler(), 1);
    EXPECT_EQ(GAWrapper::InterstitialOrderRuler(), 0);  // out of range: the default
    EXPECT_EQ(GAWrapper::DoubleRewardStartLevel(), 4);
    EXPECT_EQ(GAWrapper::GetRemoteString("show_ad", "dflt"), "0");
    EXPECT_EQ(GAWrapper::GetRemoteString("absent", "dflt"), "dflt");

    // Opening the stream truncates the old file, so only these three keys remain for the next
    // start.
    std::ofstream(remoteFile) << R"({"show_ad": "2", "inter_touch": "1", "banner": "1"})";
    stop();
    start();
    makeWrapper();
    frames(60);
    EXPECT_TRUE(GAWrapper::ShowAd());  // any non-zero value
    EXPECT_TRUE(GAWrapper::InterstitialBeforeResult());
    EXPECT_TRUE(GAWrapper::IsShowUIBanner());
    std::filesystem::remove_all(dir);
}

TEST_F(AnalyticsFixture, TheBucketIsDrawnOnceAndKeptForGood) {
    stop();
    start(seedDrawing(true));
    GAWrapper& first = makeWrapper();
    EXPECT_TRUE(first.ABTest->B());
    // B is stored as 1 and A as 0. The fallback of -1 is neither, so a bucket that was not saved
    // would show up here.
    EXPECT_EQ(prefs->getInt("ABTest", -1), 1);
    EXPECT_EQ(trace.lines, std::vector<std::string>{R"("event":"dimension","value":"level-b")"});
    EXPECT_EQ(service->customDimension01(), "level-b");

    // A later launch whose own draw would give A reads B back.
    stop();
    // Clearing the trace leaves only this launch's lines to compare: the dimension is sent again
    // at each launch, even when the bucket is read back instead of drawn.
    trace.lines.clear();
    start(seedDrawing(false));
    GAWrapper& again = makeWrapper();
    EXPECT_TRUE(again.ABTest->B());
    EXPECT_FALSE(again.ABTest->A());
    EXPECT_EQ(trace.lines, std::vector<std::string>{R"("event":"dimension","value":"level-b")"});

    // A new player with a low draw lands in A.
    prefs = engine::PreferenceStore::openInMemory();
    stop();
    trace.lines.clear();
    // This is the same seed as in the launch before. Only the store differs, so getting A here
    // confirms that the saved value, not the draw, gave B there.
    start(seedDrawing(false));
    GAWrapper& fresh = makeWrapper();
    EXPECT_TRUE(fresh.ABTest->A());
    EXPECT_EQ(prefs->getInt("ABTest", -1), 0);
    EXPECT_EQ(trace.lines, std::vector<std::string>{R"("event":"dimension","value":"level-a")"});
}

TEST_F(AnalyticsFixture, TheRewardTimerCountsOnlyForegroundTime) {
    GAWrapper& g = makeWrapper();
    g.StartRewardTimer("skip");
    EXPECT_EQ(g.currentRewardedVideoPlacement, "skip");
    frames(60);  // 1 s watching
    world->setAppPaused(true);
    frames(120);  // 2 s in the background
    world->setAppPaused(false);
    frames(30);  // 0.5 s more
    // 60 + 30 foreground frames at 60 a second make 1.5 s, so 1500 ms. Had the 120 background
    // frames counted, the result would be 3500.
    EXPECT_EQ(g.StopRewardTimer("skip"), 1500);
    EXPECT_TRUE(g.currentRewardedVideoPlacement.empty());

    // Without a remembered placement, pausing touches no timer.
    service->startTimer("other");
    world->setAppPaused(true);
    frames(60);
    world->setAppPaused(false);
    EXPECT_EQ(service->stopTimer("other"), 1000);
}
