// The twofold program's command line and its deterministic headless run.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {
// Runs the built program as a child process and judges it from outside, by exit code, printed text
// and the files it leaves. Most tests go through runTwofold; the signal test builds its own shell
// command because it needs timeout around the program. Each test that writes files takes a folder
// from scratch, which is wiped first and carries the process id, so leftovers cannot leak in and
// test processes running side by side do not share one.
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
    // The data folder is a subfolder while the traces go beside it, so emptying the data between
    // the runs leaves a.jsonl in place for the comparison.
    std::string common = "--headless --seed 7 --frames 600 --data-dir " + (dir / "data").string();
    auto a = runTwofold(common + " --trace " + (dir / "a.jsonl").string());
    // Shows that the first run really wrote to this folder; otherwise the removal below would
    // prove nothing about equal starting data.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    std::filesystem::remove_all(dir / "data");
    auto b = runTwofold(common + " --trace " + (dir / "b.jsonl").string());
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    std::string ta = readFile(dir / "a.jsonl");
    // Two empty traces would also compare equal, so the first must have content.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, readFile(dir / "b.jsonl"));
    EXPECT_NE(ta.find("\"frame\":600"), std::string::npos);  // it ran to the last frame
}

TEST(Program, BadArgumentsPrintOneErrorLineAndTheUsage) {
    struct Case {
        const char* args;
        const char* error;
    };
    // The cases go from unknown options and malformed values to numbers at the edge of a range:
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold. The 30-digit frame count is
    // echoed as its first 20 digits and three dots, which keeps the error line short. An expected
    // text that ends in \n also pins the end of the line, so no range may follow the words there.
    for (const Case& c :
         {Case{"--bogus", "twofold: The following argument was not expected: --bogus"},
          Case{"--headless --frames x", "twofold: --frames"},
          Case{"--headless --screen 12by3", "twofold: --screen: expected WxH"},
          Case{"--headless --platform amiga", "twofold: --platform"},
          // Numbers are checked where they enter, and said in words.
          Case{"--headless --bot-skill nan", "twofold: --bot-skill: nan is not a number from 0 to 1"},
          Case{"--headless --bot-skill inf", "twofold: --bot-skill: inf is not a number from 0 to 1"},
          Case{"--headless --bot-skill abc", "twofold: --bot-skill: abc is not a number\n"},
          Case{"--headless --frame-time 1e-300", "twofold: --frame-time: 1e-300 is not a number from"},
          Case{"--headless --max-game-seconds -nan", "twofold: --max-game-seconds: -nan is not a number"},
          Case{"--headless --frames 1.5", "twofold: --frames: 1.5 is not a whole number\n"},
          Case{"--headless --frames 0", "twofold: --frames: 0 is not a whole number from 1 to"},
          Case{"--headless --frames 123456789012345678901234567890",
               "twofold: --frames: 12345678901234567890... is not a whole number from 1 to"},
          Case{"--headless --until-level 2147483647",
               "twofold: --until-level: 2147483647 is not a whole number from 1 to 1000000"},
          Case{"--headless --seed 4294967296", "twofold: --seed: 4294967296 is not a whole number"},
          Case{"--headless --seed -1", "twofold: --seed: -1 is not a whole number from 0 to"}}) {
        auto r = runTwofold(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // error must come before any other output, the usage included.
        EXPECT_EQ(r.output.rfind(c.error, 0), 0u) << r.output;
        EXPECT_NE(r.output.find("Usage: twofold"), std::string::npos) << c.args;
    }
}

TEST(Program, HelpAndVersion) {
    auto v = runTwofold("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.output.rfind("twofold ", 0), 0u);
    // Asking for help prints the options and ends with 0, unlike the usage shown after a bad
    // argument, which ends with 2.
    auto h = runTwofold("--help");
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--data-dir"), std::string::npos);
}

TEST(Program, FilesAndFoldersNamedOnTheCommandLineAreCheckedBeforeTheRun) {
    // Each once ran on with exit 0 and the file silently ignored.
    auto dir = scratch("startfiles");
    // This folder exists but is no file, so it exercises a different failure from a missing path.
    // Likewise bad.json serves twice: as malformed JSON, and as the parent of shot.png, where a
    // file stands in place of a folder.
    std::filesystem::create_directories(dir / "folder");
    std::ofstream(dir / "bad.json") << "{not json";
    // Both numbers are valid JSON, so these two files get past the parser and have to be refused
    // by the range check on latency_ms.
    std::ofstream(dir / "sandbox.json") << R"({"admob": {"latency_ms": 1e300}})";
    std::ofstream(dir / "rc.json") << R"({"latency_ms": -5})";
    const std::string d = dir.string();
    // Owned strings, because the texts are joined with the folder's path at run time; plain
    // pointers into those temporaries could dangle before the loop reads them.
    struct Case {
        std::string args;
        std::string error;
    };
    for (const Case& c : {
             Case{"--scene Nowhere", "twofold: --scene Nowhere: no scene of that name in"},
             Case{"--assets " + d + "/none", "twofold: --assets " + d + "/none: no such folder"},
             Case{"--script " + d + "/folder",
                  "twofold: --script " + d + "/folder: cannot read " + d + "/folder: it is a folder"},
             Case{"--replay " + d + "/folder", "twofold: --replay " + d + "/folder: cannot read"},
             Case{"--trace " + d + "/folder", "twofold: --trace " + d + "/folder: cannot be written"},
             Case{"--trace " + d + "/none/t.jsonl", "twofold: --trace " + d + "/none/t.jsonl: cannot be written"},
             Case{"--record " + d + "/none/r.jsonl", "twofold: --record " + d + "/none/r.jsonl: cannot be written"},
             Case{"--screenshot " + d + "/bad.json/shot.png",
                  "twofold: --screenshot " + d + "/bad.json/shot.png: cannot be written"},
             Case{"--ads-sandbox " + d + "/missing.json",
                  "twofold: --ads-sandbox " + d + "/missing.json: cannot be read"},
             Case{
                 "--ads-sandbox " + d + "/sandbox.json",
                 "twofold: --ads-sandbox " + d + "/sandbox.json: \"admob\": \"latency_ms\" must be a number from 0 to"},
             Case{"--remote-config " + d + "/rc.json", "twofold: --remote-config " + d + "/rc.json: \"latency_ms\""},
             Case{"--remote-config " + d + "/folder", "twofold: --remote-config " + d + "/folder: it is a folder"},
             Case{"--analytics-remote " + d + "/bad.json",
                  "twofold: --analytics-remote " + d + "/bad.json: not a JSON object of key to text"},
         }) {
        // The frame limit keeps the test short should a bad path be let through; the run would
        // then end by itself and fail the exit code check.
        auto r = runTwofold("--headless --frames 5 --data-dir " + d + "/data " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.rfind(c.error, 0), 0u) << r.output;
    }
    // A run creates its data folder, as the determinism test checks, so its absence after all the
    // cases shows that each one stopped before that point.
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing ran";
}

TEST(Program, SigtermAndSigintEndARunThatHasNoFrameLimit) {
    for (const char* signal : {"TERM", "INT"}) {
        // One folder per signal, so the trace read at the end cannot come from the other signal's
        // run.
        auto dir = scratch(std::string("signal-") + signal);
        // timeout sends the signal after 2 s and, were it ignored, kills the run 10 s later (status 137).
        std::string cmd = std::string("timeout --preserve-status -k 10 -s ") + signal + " 2 " +
                          (testing_support::binDir() / "twofold").string() + " --headless --data-dir " +
                          (dir / "d").string() + " --trace " + (dir / "t.jsonl").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        // Reads to the end and drops the output. This keeps the child from blocking on a full
        // pipe, and the loop ends once the writing side is closed.
        while (fread(buf, 1, sizeof buf, p) > 0) {
        }
        int status = pclose(p);
        // WEXITSTATUS has a meaning only after a normal exit, hence the assertion first. With
        // --preserve-status the value is the program's own and not timeout's 124, so 0 means that
        // the program handled the signal.
        ASSERT_TRUE(WIFEXITED(status)) << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
        EXPECT_NE(readFile(dir / "t.jsonl").find("stopped after"), std::string::npos) << signal;
    }
}
