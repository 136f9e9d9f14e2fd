// The twofold program's command line and its deterministic headless run.

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-program-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

TEST(Program, HeadlessRunWithASeedIsDeterministic) {
    // Same seed, same starting data (the data folder emptied between the runs): the same trace. A
    // run that starts from the first run's saved profile has other input, so it is not compared.
    auto dir = scratch("determinism");
    std::string common = "--headless --seed 7 --frames 600 --data-dir " + (dir / "data").string();
    auto a = runTwofold(common + " --trace " + (dir / "a.jsonl").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    std::filesystem::remove_all(dir / "data");
    auto b = runTwofold(common + " --trace " + (dir / "b.jsonl").string());
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    std::string ta = readFile(dir / "a.jsonl");
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, readFile(dir / "b.jsonl"));
    EXPECT_NE(ta.find("\"frame\":600"), std::string::npos);  // it ran to the last frame
}

TEST(Program, BadArgumentsPrintOneErrorLineAndTheUsage) {
    struct Case {
        const char* args;
        const char* error;
    };
    for (const Case& c : {Case{"--bogus", "twofold: The following argument was not expected: --bogus"},
                          Case{"--headless --frames x", "twofold: --frames"},
                          Case{"--headless --screen 12by3", "twofold: --screen: expected WxH"},
                          Case{"--headless --platform amiga", "twofold: --platform"}}) {
        auto r = runTwofold(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.output.rfind(c.error, 0), 0u) << r.output;
        EXPECT_NE(r.output.find("Usage: twofold"), std::string::npos) << c.args;
    }
}

TEST(Program, HelpAndVersion) {
    auto v = runTwofold("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.output.rfind("twofold ", 0), 0u);
    auto h = runTwofold("--help");
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--data-dir"), std::string::npos);
}

TEST(Program, AMissingFirstSceneIsLoggedAndTheRunGoesOn) {
    auto dir = scratch("noscene");
    auto r = runTwofold("--headless --frames 5 --scene Nowhere --data-dir " + (dir / "d").string() + " --trace " +
                        (dir / "t.jsonl").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(readFile(dir / "t.jsonl").find("scene not loaded: Nowhere"), std::string::npos);
}
