// Scripted runs of the real program: each step kind that needs no screen, timeouts and bad steps.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {

struct Run {
    int exitCode;
    std::string output;
    std::string trace;
};

Run runScript(const std::string& name, const std::string& script, const std::string& extra = "") {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-scenario-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "s.jsonl") << script;
    auto r = runTwofold("--headless --seed 1 --frames 3000 --data-dir " + (dir / "data").string() + " --trace " +
                        (dir / "t.jsonl").string() + " --script " + (dir / "s.jsonl").string() + " " + extra);
    return {r.exitCode, r.output, readFile(dir / "t.jsonl")};
}

// The last trace line's frame number.
int lastFrame(const std::string& trace) {
    auto at = trace.rfind("{\"frame\":");
    return at == std::string::npos ? -1 : std::stoi(trace.substr(at + 9));
}

}  // namespace

TEST(Scenario, WaitsThenEndsWithExitZero) {
    auto r = runScript("waits", "{\"wait_frames\":10}\n{\"wait_seconds\":0.5}\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(lastFrame(r.trace), 41);  // 10 frames, 30 more for half a second, then the frame that ends
}

TEST(Scenario, TimeScaleZeroStopsGameTimeButRealWaitsGoOn) {
    auto r = runScript("timescale", "{\"wait_frames\":6}\n{\"time_scale\":0}\n{\"wait_real\":1}\n{\"exit\":0}\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(lastFrame(r.trace), 67);
    // Game time stopped at frame 7, when the scale went to 0.
    EXPECT_NE(r.trace.find("{\"frame\":67,\"t\":0.116667,"), std::string::npos) << r.trace;
}

TEST(Scenario, ExitCodeOfTheExitStep) {
    auto r = runScript("exit", "{\"exit\":5}\n{\"wait_frames\":100}\n");
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_LE(lastFrame(r.trace), 2);
}

TEST(Scenario, WaitForSeesARecordAndTimesOutWithExitFour) {
    // A headless screenshot is skipped with a warning: the record the wait looks for.
    auto ok = runScript(
        "waitfor-ok",
        "{\"screenshot\":\"x.png\"}\n{\"wait_for\":{\"kind\":\"log\",\"level\":\"warning\"},\"timeout\":1}\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    auto r =
        runScript("waitfor-timeout",
                  "{\"wait_frames\":1}\n{\"wait_for\":{\"kind\":\"state\",\"state\":\"Nowhere\"},\"timeout\":0.5}\n");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.output.find("scenario line 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("timed out after 0.5 s"), std::string::npos) << r.output;
    EXPECT_EQ(lastFrame(r.trace), 32);
}

TEST(Scenario, BadStepsStopTheRunBeforeItStarts) {
    auto r = runScript("bad", "{\"wait_frames\":1}\n{\"fly\":true}\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 2: unknown step \"fly\""), std::string::npos) << r.output;
    EXPECT_TRUE(r.trace.empty());  // nothing ran
    auto missing = runTwofold("--headless --script /nonexistent/s.jsonl");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos);
}
