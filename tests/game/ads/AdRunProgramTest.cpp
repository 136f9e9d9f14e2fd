// The program run headless as an Android device: the banner of the first network is requested
// three seconds after start, loads and shows, with its analytics; the sandbox profile changes
// what the networks do.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    std::vector<std::string> lines;  // the trace
    /// The first line containing every fragment, or "".
    std::string first(std::initializer_list<std::string> fragments) const {
        for (const std::string& l : lines) {
            bool all = true;
            for (const std::string& f : fragments)
                all = all && l.find(f) != std::string::npos;
            if (all) return l;
        }
        return "";
    }
    int count(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(fragment) != std::string::npos;
        return n;
    }
    /// The "sdk" and "analytics" lines, for comparing two runs.
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.find(R"("kind":"sdk")") != std::string::npos || l.find(R"("kind":"analytics")") != std::string::npos)
                out.push_back(l);
        return out;
    }
};

double timeOf(const std::string& line) {
    auto at = line.find("\"t\":");
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + 4));
}

ProgramRun run(const std::string& name, const std::string& extra = "") {
    fs::path dir = fs::temp_directory_path() / ("twofold-adrun-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "t.jsonl";
    auto result = testing_support::runTwofold("--headless --platform android --seed 3 --frames 1800 --data-dir " +
                                              (dir / "data").string() + " --trace " + trace.string() + " " + extra);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ProgramRun r;
    std::istringstream in(testing_support::readFile(trace));
    for (std::string line; std::getline(in, line);)
        r.lines.push_back(line);
    fs::remove_all(dir);
    return r;
}

const std::string kBannerUnit = "ca-app-pub-7360918244057716/4681370925";

}  // namespace

TEST(AdRunProgram, TheBannerIsRequestedThreeSecondsAfterStartThenLoadsAndShows) {
    ProgramRun r = run("plain");
    const std::string request = r.first({R"("id":"banner:request")"});
    ASSERT_FALSE(request.empty());
    EXPECT_GE(timeOf(request), 3.0);
    EXPECT_LT(timeOf(request), 3.1);
    const std::string loaded = r.first({R"("kind":"sdk","network":"admob","event":"loaded")", kBannerUnit});
    ASSERT_FALSE(loaded.empty());
    EXPECT_GT(timeOf(loaded), timeOf(request));
    EXPECT_EQ(r.count(R"("id":"banner:filling:AdmobSandboxAdapter")"), 1);
    EXPECT_EQ(r.count(R"("id":"banner:show:AdmobSandboxAdapter")"), 1);
    EXPECT_EQ(r.count(R"("action":"Loaded","adType":"Banner","network":"admob","placement":")" + kBannerUnit), 1);
    EXPECT_EQ(r.count(R"("action":"Show","adType":"Banner","network":"admob","placement":")" + kBannerUnit), 1);
    // The interstitial is preloaded at start.
    EXPECT_FALSE(r.first({R"("id":"inter:filling:AdmobSandboxAdapter")"}).empty());
    // Only the first network runs with the shipped configuration.
    EXPECT_EQ(r.count(R"("network":"fb ad")"), 0);
    EXPECT_EQ(r.count(R"("network":"Unity Ads")"), 0);
}

TEST(AdRunProgram, ARunWithASeedShowsTheSameAdsEveryTime) {
    fs::path profile = fs::temp_directory_path() / ("twofold-adrun-profile-" + std::to_string(::getpid()) + ".json");
    std::ofstream(profile) << R"({"admob": {"fill": 0.5, "latency_ms": 700, "thread": "other"}})";
    ProgramRun a = run("a", "--ads-sandbox " + profile.string());
    ProgramRun b = run("b", "--ads-sandbox " + profile.string());
    fs::remove(profile);
    EXPECT_FALSE(a.adLines().empty());
    EXPECT_EQ(a.adLines(), b.adLines());
}

TEST(AdRunProgram, ABannerUnitThatNeverFillsIsAskedForAgainEverySecond) {
    fs::path profile = fs::temp_directory_path() / ("twofold-adrun-never-" + std::to_string(::getpid()) + ".json");
    std::ofstream(profile) << R"({"admob": {"units": {")" + kBannerUnit + R"(": {"fill": "never"}}}})";
    ProgramRun r = run("never", "--ads-sandbox " + profile.string());
    fs::remove(profile);
    EXPECT_EQ(r.count(R"("id":"banner:filling:)"), 0);
    // 30 s of run, first request at 3 s, one walk of two entries and a retry a second after each failure.
    EXPECT_GT(r.count(R"("id":"banner:request")"), 20);
    EXPECT_GT(r.count(R"("event":"failedToLoad","unit":")" + kBannerUnit), 10);
}
