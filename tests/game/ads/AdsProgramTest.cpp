// The advertising layer inside the real program: the remote-configuration stand-in from
// --remote-config, its vendor events and fetch lines in the trace, banner requests from a scene.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {

std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-ads-program-" + name);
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
