// The advertising layer inside the real program: the remote-configuration stand-in from
// --remote-config, its vendor events and fetch lines in the trace, banner requests from a scene.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {

std::filesystem::path scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("twofold-ads-program-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets" / "Scene");
    std::ofstream(dir / "assets" / "Scene" / "AdsTest.json") << R"({"objects": [
  {"name": "Ads", "components": [{"type": "Ads"}]},
  {"name": "BannerAd", "components": [{"type": "BannerAd"}]}
]})";
    return dir;
}

int count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

std::string runWith(const std::filesystem::path& dir, const std::string& profile, int frames) {
    std::ofstream(dir / "rc.json") << profile;
    auto r = runTwofold("--headless --seed 3 --frames " + std::to_string(frames) + " --assets " +
                        (dir / "assets").string() + " --scene AdsTest --data-dir " + (dir / "data").string() +
                        " --remote-config " + (dir / "rc.json").string() + " --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readFile(dir / "t.jsonl");
}

}  // namespace

TEST(AdsProgram, RemoteConfigurationStartsAndTheBannerIsRequested) {
    auto dir = scratch("start");
    // 300 frames at 60 per second: 5 s, past the banner's first request at 3 s.
    std::string trace = runWith(dir, R"({"latency_ms": 100, "values": {"ad_banner": "{\"default\": \"a1\"}"}})", 300);
    EXPECT_EQ(count(trace, R"("kind":"vendor","event":"[vem]init ads")"), 1) << trace;
    EXPECT_GE(count(trace, R"("kind":"vendor","event":"remote ad config")"), 1) << "the banner order after activation";
    EXPECT_GE(count(trace, R"("kind":"ad","op":"request","format":"Banner","placement":"Banner")"), 1);
    EXPECT_GE(count(trace, R"("kind":"ad","op":"result","format":"Banner")"), 1);
}

TEST(AdsProgram, ADeterministicRunRepeatsItsTrace) {
    auto dir = scratch("same");
    const std::string profile = R"({"fetch": "throttled", "latency_ms": 50})";
    std::string a = runWith(dir, profile, 120);
    std::string b = runWith(dir, profile, 120);
    EXPECT_EQ(a, b);
    EXPECT_EQ(count(a, R"("kind":"vendor","event":"[vem]init ads")"), 1);
}

// In a window the sandbox's banner is a strip on the bottom edge; the run screen's controls lay
// out above it, so a tap on the reset button resets the level and opens no ad.
TEST(AdsProgram, OnAndroidTheResetButtonAboveTheBannerResetsTheLevelAndClicksNoAd) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a window with no display (EGL)
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto dir = scratch("reset-above-banner");
    std::ofstream(dir / "tap.jsonl") << R"({"wait_for":{"kind":"screen","name":"Launch","op":"close"},"timeout":10}
{"wait_for":{"kind":"sdk","network":"admob","event":"loaded"},"timeout":10}
{"wait_seconds":0.5}
{"tap":"GameScreen/BtnReset"}
{"wait_seconds":1}
)";
    auto r = runTwofold("--platform android --window 540x960 --seed 1 --data-dir " + (dir / "data").string() +
                        " --script " + (dir / "tap.jsonl").string() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = readFile(dir / "t.jsonl");
    const auto tap = trace.find(R"("kind":"ui","event":"click","path":"UI/Safe/GameScreen/BtnReset")");
    ASSERT_NE(tap, std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("kind":"level","number":1)", tap), std::string::npos) << "the level starts again";
    EXPECT_EQ(count(trace, R"("event":"opening")"), 0) << "no ad opened";
    EXPECT_EQ(count(trace, R"("event":"leavingApplication")"), 0);
}
