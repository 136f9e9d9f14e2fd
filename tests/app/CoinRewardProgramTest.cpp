// The coin reward's flight in the real program: each coin's share is stored when it arrives, so a
// run killed with SIGKILL while coins are still in the air keeps exactly the shares that arrived.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::binDir;
using testing_support::readFile;
using testing_support::runTwofold;

extern char** environ;

namespace {

std::filesystem::path scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("twofold-coin-program-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Every value the trace reports written under "Coins", in order.
std::vector<int> coinWrites(const std::string& trace) {
    std::vector<int> out;
    const std::string key = R"("kind":"pref","key":"Coins","type":"int","value":)";
    for (size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1))
        out.push_back(std::stoi(trace.substr(at + key.size())));
    return out;
}

}  // namespace

TEST(CoinRewardProgram, AKilledFlightKeepsExactlyTheSharesThatArrived) {
    auto dir = scratch("kill");
    // Declined: 300 in ten shares of 30. Once the third coin has arrived the game time stands
    // still, so the other seven stay in the air until the kill.
    std::ofstream(dir / "s.jsonl") << R"({"wait_for":{"kind":"screen","name":"Launch","op":"close"},"timeout":5})"
                                      "\n"
                                   << R"({"open":"CoinReward"})"
                                      "\n"
                                   << R"({"wait_seconds":1})"
                                      "\n"
                                   << R"({"tap":"CoinReward/BtnNoThank"})"
                                      "\n"
                                   << R"({"wait_for":{"kind":"pref","key":"Coins","value":90},"timeout":10})"
                                      "\n"
                                   << R"({"time_scale":0})"
                                      "\n"
                                   << R"({"wait_real":3600})"
                                      "\n";
    std::string data = (dir / "data").string();
    std::string trace = (dir / "t.jsonl").string();
    std::string script = (dir / "s.jsonl").string();
    std::string program = (binDir() / "twofold").string();
    std::vector<std::string> args = {program, "--headless", "--seed", "1",        "--data-dir",
                                     data,    "--trace",    trace,    "--script", script};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    bool third = waitFor(
        [&] {
            std::vector<int> w = coinWrites(readFile(trace));
            return !w.empty() && w.back() >= 90;
        },
        60);
    // The script freezes the game a frame or so after the third arrival; the run goes on with
    // real-time frames only.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(third) << readFile(trace).substr(0, 4000);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself";

    std::vector<int> writes = coinWrites(readFile(trace));
    ASSERT_FALSE(writes.empty());
    const int arrived = writes.back();
    EXPECT_GE(arrived, 90);
    EXPECT_LT(arrived, 300) << "the kill came in the middle of the flight";
    EXPECT_EQ(arrived % 30, 0);
    auto stored = runTwofold("prefs get Coins --data-dir " + data);
    ASSERT_EQ(stored.exitCode, 0) << stored.output;
    EXPECT_EQ(stored.output, std::to_string(arrived) + "\n");
    std::filesystem::remove_all(dir);
}
