// The analytics side of the real program: the A/B bucket across runs, events that survive a
// killed game, the remote-values option and the report command.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/SystemRegistration.h"
#include "engine/core/World.h"
#include "services/analytics/AnalyticsEventStore.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSystem.h"
#include "tests/support/ProgramRunner.h"

using testing_support::binDir;
using testing_support::readFile;
using testing_support::runTwofold;

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the game
// starts with the test's own environment.
extern char** environ;

namespace {

// The process id separates suites running at once, and remove_all clears what an earlier process
// with the same id left, so a test never reads an old store.
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("twofold-analytics-program-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The dimension value the run's trace reports ("level-a" or "level-b"), or "".
std::string dimensionOf(const std::string& trace) {
    // The key stops right after the opening quote of the value, so at + key.size() is the first
    // character of the bucket name.
    const std::string key = R"("event":"dimension","value":")";
    auto at = trace.find(key);
    if (at == std::string::npos) return "";
    // Both bucket names are exactly 7 characters long, which is why a fixed length works. A name
    // of another length would be cut or would drag the closing quote along.
    return trace.substr(at + key.size(), 7);
}

// Polls every 5 ms on the steady clock, so a change of the system time cannot stretch or shorten
// the wait. Returns whether the condition came true.
bool waitFor(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline: the condition may have come true during the final sleep,
    // and with zero seconds this is the only check.
    return done();
}

}  // namespace

TEST(AnalyticsProgram, TheBucketIsKeptAcrossRestarts) {
    auto dir = scratch("bucket");
    // The leading space lets this be appended to any argument list. Every run and every prefs
    // command must use the same folder, or there would be no shared store to compare.
    std::string data = " --data-dir " + (dir / "data").string();
    // No --seed: the draw comes from the clock, so only the store can make the runs agree.
    auto first = runTwofold("--headless --frames 5" + data + " --trace " + (dir / "1.jsonl").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto stored = runTwofold("prefs get ABTest" + data);
    ASSERT_EQ(stored.exitCode, 0) << stored.output;
    ASSERT_TRUE(stored.output == "0\n" || stored.output == "1\n") << stored.output;
    // A stored 0 is reported as level-a and a stored 1 as level-b, so the preference and the trace
    // can be checked against each other.
    std::string bucket = stored.output == "0\n" ? "level-a" : "level-b";
    EXPECT_EQ(dimensionOf(readFile(dir / "1.jsonl")), bucket);

    // Two more runs, each with its own trace file, so that dimensionOf reads the value this run
    // reported and not the first run's.
    for (int run = 2; run <= 3; ++run) {
        auto again = runTwofold("--headless --frames 5" + data + " --trace " +
                                (dir / (std::to_string(run) + ".jsonl")).string());
        ASSERT_EQ(again.exitCode, 0) << again.output;
        // The stored text must not have changed either: a run that drew again and saved the new
        // draw would be caught here or in the trace check below.
        EXPECT_EQ(runTwofold("prefs get ABTest" + data).output, stored.output);
        EXPECT_EQ(dimensionOf(readFile(dir / (std::to_string(run) + ".jsonl"))), bucket);
    }
}

TEST(AnalyticsProgram, EventsSentBeforeTheGameIsKilledAreInTheStore) {
    auto dir = scratch("kill");
    std::string data = (dir / "data").string();
    std::string trace = (dir / "t.jsonl").string();
    std::string program = (binDir() / "twofold").string();
    // No --frames here: the game has to be still running when the signal arrives.
    std::vector<std::string> args = {program, "--headless", "--data-dir", data, "--trace", trace};
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // the spawn. The null added at the end is how the new program finds the end of its arguments.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, 0 meaning success, and takes the path as given
    // without searching PATH.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // The dimension event goes out while the first scene loads; the remote notice comes frames
    // later, so by then the event's frame has ended.
    bool ready = waitFor([&] { return readFile(trace).find("remote configuration ready") != std::string::npos; }, 20);
    // The kill and the wait come before the check of ready, because a failed ASSERT leaves the
    // test at once and would leave the game running after a timeout.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(ready) << readFile(trace);
    // True only if the signal ended the process. A game that had exited by itself would have had
    // the chance to save on its way out and would prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string why;
    // When the store cannot be opened the result is null and the reason is in why, which the next
    // check prints.
    auto store = services::AnalyticsEventStore::openForReading(data, why);
    ASSERT_NE(store, nullptr) << why;
    auto events = store->readAll();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, "dimension");
    EXPECT_EQ(events[0].seq, 1);
    // The bucket is drawn at run time, so the expected text is built from the trace of the same
    // run.
    EXPECT_EQ(events[0].fields, "{\"event\":\"dimension\",\"value\":\"" + dimensionOf(readFile(trace)) + "\"}");
}

TEST(AnalyticsProgram, EveryFlushedFrameSurvivesSigkillMidRun) {
    auto dir = scratch("kill-fork");
    int ready[2];
    // Must be made before fork(), so that parent and child hold the two ends of the same pipe.
    ASSERT_EQ(pipe(ready), 0);
    constexpr int kPerFrame = 7;
    constexpr int kFramesBeforeSignal = 40;
    // The service is created in the child only, so no open store is carried across the fork.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child: a world that sends a few events every frame, for ever, until it is killed.
        close(ready[0]);
        engine::World world;
        services::AnalyticsServiceOptions o;
        o.dataDir = dir;
        services::AnalyticsService service(o);
        services::AnalyticsSystem system(service);
        engine::SystemRegistration registration(world, system);
        // The loop has no end, so the child never falls through into the parent's checks below.
        for (int frame = 1;; ++frame) {
            for (int i = 0; i < kPerFrame; ++i)
                service.addDesignEvent("frame:" + std::to_string(frame) + ":" + std::to_string(i));
            world.runFrame(1.0 / 60.0);
            // The byte is written after runFrame() has returned for frame 40, so the parent may
            // count on at least 40 finished frames once it has read it.
            if (frame == kFramesBeforeSignal) {
                char byte = 1;
                // _exit skips the exit handlers and stream buffers copied from the test process.
                // The parent then sees a normal exit and fails at WIFSIGNALED.
                if (write(ready[1], &byte, 1) != 1) _exit(3);
            }
        }
    }
    // With the parent's write end closed, a child that dies early makes read() return 0. Left
    // open, it would keep read() waiting for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(pid, SIGKILL);  // the child is somewhere in a later frame, maybe in the middle of a write
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string why;
    auto store = services::AnalyticsEventStore::openForReading(dir, why);
    ASSERT_NE(store, nullptr) << why;
    auto events = store->readAll();
    // At least 7 * 40 = 280 events. There may be more, since the child keeps going until the
    // signal lands.
    ASSERT_GE(events.size(), static_cast<size_t>(kPerFrame * kFramesBeforeSignal));
    // For example 287 events are 41 whole frames, while 285 would leave 5 events of a frame that
    // was cut in half.
    EXPECT_EQ(events.size() % kPerFrame, 0u);  // whole frames only
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i].seq, static_cast<std::int64_t>(i + 1));
        // Rebuilds the id from the position: index 9 gives frame 9 / 7 + 1 = 2 and event 9 % 7 =
        // 2, so "frame:2:2". Together with seq this shows that nothing is lost, doubled or out of
        // order.
        std::string id = "frame:" + std::to_string(i / kPerFrame + 1) + ":" + std::to_string(i % kPerFrame);
        ASSERT_EQ(events[i].fields, "{\"event\":\"design\",\"id\":\"" + id + "\"}");
    }
}

TEST(AnalyticsProgram, RemoteValuesComeFromTheGivenFile) {
    auto dir = scratch("remote");
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the game starts. Its two entries are the "2 values" expected below.
    std::ofstream(dir / "remote.json") << R"({"show_ad": "0", "in_startlv": "5"})";
    auto r = runTwofold("--headless --frames 40 --data-dir " + (dir / "data").string() + " --trace " +
                        (dir / "t.jsonl").string() + " --analytics-remote " + (dir / "remote.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(readFile(dir / "t.jsonl").find("remote configuration ready with 2 values"), std::string::npos);
}

TEST(AnalyticsProgram, ReportShowsTheFunnelAndTheTopDesignEvents) {
    auto dir = scratch("report");
    {
        // The service lives only in this block, so it is destroyed before the report command opens
        // the same folder.
        services::AnalyticsServiceOptions o;
        o.dataDir = dir;
        services::AnalyticsService s(o);
        using services::ProgressionStatus;
        // Two runs of level 1 (one failed), one win of level 2, in one session.
        s.addProgressionEvent(ProgressionStatus::Start, "game", "level", "1");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "times", "1");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "people", "1");
        s.addProgressionEvent(ProgressionStatus::Fail, "game", "times", "1");
        s.addProgressionEvent(ProgressionStatus::Fail, "game", "people", "1");
        s.addProgressionEvent(ProgressionStatus::Fail, "game", "level", "1");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "level", "1");
        s.addProgressionEvent(ProgressionStatus::Complete, "game", "people", "1");
        s.addProgressionEvent(ProgressionStatus::Complete, "game", "level", "1");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "level", "2");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "people", "2");
        s.addProgressionEvent(ProgressionStatus::Complete, "game", "level", "2");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "level", "10");
        s.addProgressionEvent(ProgressionStatus::Complete, "shop_click", "2");  // not a level event
        // The counts 3, 2 and 1 all differ, so the order by frequency has one right answer.
        // "inter:show:a,b" is sent before "homepage:shop", so the order of sending would give
        // another one.
        for (int i = 0; i < 3; ++i)
            s.addDesignEvent("homepage:enter");
        s.addDesignEvent("inter:show:a,b");
        s.addDesignEvent("homepage:shop");
        s.addDesignEvent("homepage:shop");
    }
    auto text = runTwofold("analytics report --data-dir " + dir.string());
    ASSERT_EQ(text.exitCode, 0) << text.output;
    // 14 progression events and 6 design events, all from one service.
    EXPECT_NE(text.output.find("20 events from 1 run"), std::string::npos) << text.output;
    // Level 1 has two "level" starts but one "people" start, hence 2 and 1. Level 2 keeps one
    // completion despite the shop_click event carrying a 2. Level 10 comes after 2, so levels sort
    // as numbers, not as text.
    EXPECT_NE(text.output.find(" level  starts  people  completes  fails  first fails\n"
                               "     1       2       1          1      1            1\n"
                               "     2       1       1          1      0            0\n"
                               "    10       1       0          0      0            0\n"),
              std::string::npos)
        << text.output;
    auto enter = text.output.find("homepage:enter");
    auto shop = text.output.find("homepage:shop ");
    auto other = text.output.find("inter:show:a,b");
    ASSERT_NE(enter, std::string::npos);
    EXPECT_LT(enter, shop);  // most frequent first
    EXPECT_LT(shop, other);

    auto csv = runTwofold("analytics report --csv --data-dir " + dir.string());
    ASSERT_EQ(csv.exitCode, 0) << csv.output;
    // The whole output is compared, including the empty line between the two tables. The name with
    // a comma is quoted, as otherwise it would read as two columns.
    EXPECT_EQ(csv.output,
              "level,starts,people,completes,fails,first_fails\n"
              "1,2,1,1,1,1\n"
              "2,1,1,1,0,0\n"
              "10,1,0,0,0,0\n"
              "\n"
              "design_event,count\n"
              "homepage:enter,3\n"
              "homepage:shop,2\n"
              "\"inter:show:a,b\",1\n");
}

TEST(AnalyticsProgram, ReportWithoutAStoreSaysSo) {
    auto dir = scratch("report-none");
    // This folder is never created, so the command meets a missing folder as well as a missing
    // store.
    auto r = runTwofold("analytics report --data-dir " + (dir / "nothing").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no event store"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing" / "analytics.sqlite"));  // reading creates nothing
    // Without a subcommand the exit code is 2, which keeps wrong usage apart from the 1 for a
    // missing store.
    auto bad = runTwofold("analytics");
    EXPECT_EQ(bad.exitCode, 2);
}
