// Taps and drags through the real pointer path, and record → replay of a run.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {

// Plays small scenario files against the UiTest scene, then checks what the trace and the
// recording say happened. The drag test chains its runs: a script produces a recording and a
// trace, and the recording is then replayed twice, with and without a frame limit, each time to be
// compared with that first trace. The files pass from run to run through one scratch folder per
// test, wiped at the start and never between runs.
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-replay-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(Scenario, TapsReachNamedControlsAndMissingOnesFailWithExitFour) {
    auto dir = scratch("tap");
    std::ofstream(dir / "ok.jsonl") << "{\"tap\":\"Buttons/BtnReset\"}\n"
                                       "{\"wait_for\":{\"kind\":\"ui\",\"event\":\"click\"},\"timeout\":1}\n";
    std::ofstream(dir / "missing.jsonl") << "{\"wait_frames\":1}\n{\"tap\":\"Buttons/BtnNowhere\"}\n";
    std::string common = "--headless --seed 1 --frames 600 --scene UiTest --data-dir " + (dir / "d").string();
    auto ok =
        runTwofold(common + " --script " + (dir / "ok.jsonl").string() + " --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    // The script gives only the tail of the path, Buttons/BtnReset; the trace reports the
    // control's full path from Canvas down.
    EXPECT_NE(
        readFile(dir / "t.jsonl").find("\"kind\":\"ui\",\"event\":\"click\",\"path\":\"Canvas/Safe/Buttons/BtnReset\""),
        std::string::npos);
    auto missing = runTwofold(common + " --script " + (dir / "missing.jsonl").string());
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_NE(missing.output.find("scenario line 2"), std::string::npos) << missing.output;
    EXPECT_NE(missing.output.find("BtnNowhere"), std::string::npos) << missing.output;
}

TEST(Scenario, ADragIsRecordedAndItsReplayGivesTheSameTrace) {
    auto dir = scratch("drag");
    std::ofstream(dir / "drag.jsonl") << "{\"wait_frames\":3}\n"
                                         "{\"drag\":{\"dx\":120,\"dy\":0,\"seconds\":0.25,\"from\":[100,400]}}\n"
                                         "{\"press\":[300,300]}\n{\"wait_frames\":2}\n{\"release\":true}\n"
                                         "{\"wait_frames\":5}\n";
    std::string data = " --data-dir " + (dir / "d").string();
    auto recorded = runTwofold("--headless --seed 11 --frames 600 --scene UiTest" + data + " --script " +
                               (dir / "drag.jsonl").string() + " --record " + (dir / "rec.jsonl").string() +
                               " --trace " + (dir / "a.jsonl").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string rec = readFile(dir / "rec.jsonl");
    EXPECT_EQ(rec.rfind("{\"record\":1,\"seed\":11,", 0), 0u) << rec.substr(0, 200);
    // One press comes from the drag and one from the explicit press step; the releases pair up the
    // same way.
    EXPECT_EQ(countOf(rec, "\"kind\":\"press\""), 2);
    EXPECT_EQ(countOf(rec, "\"kind\":\"release\""), 2);
    // At 60 frames a second 0.25 s is about 15 frames, so a minimum of 10 leaves room for how the
    // first and last are counted.
    EXPECT_GE(countOf(rec, "\"kind\":\"move\""), 10);  // a quarter second of frames
    EXPECT_NE(rec.find("{\"frame\":4,"), std::string::npos);
    EXPECT_NE(rec.find("\"x\":220,\"y\":400"), std::string::npos);  // the drag ends dx further on

    // The replay has no script: the recording alone gives the same run. It stops where the
    // recorded run stopped.
    int frames = countOf(rec, "{\"frame\":");
    auto replayed = runTwofold("--headless --frames " + std::to_string(frames) + " --scene UiTest" + data +
                               " --replay " + (dir / "rec.jsonl").string() + " --trace " + (dir / "b.jsonl").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(readFile(dir / "a.jsonl"), readFile(dir / "b.jsonl"));

    // Without --frames the replay ends by itself after the recording's last frame.
    auto byItself = runTwofold("--headless --scene UiTest" + data + " --replay " + (dir / "rec.jsonl").string() +
                               " --trace " + (dir / "c.jsonl").string());
    ASSERT_EQ(byItself.exitCode, 0) << byItself.output;
    EXPECT_EQ(readFile(dir / "a.jsonl"), readFile(dir / "c.jsonl")) << "the same frames, no more";
}

TEST(Scenario, ABrokenRecordingStopsTheRunBeforeItStarts) {
    auto dir = scratch("broken");
    std::ofstream(dir / "rec.jsonl") << "{\"record\":1,\"seed\":1,\"frame_time\":0.0166}\n{\"frame\":2,\"dt\":0.1}\n";
    auto r = runTwofold("--headless --replay " + (dir / "rec.jsonl").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 2: frames out of order"), std::string::npos) << r.output;
}
