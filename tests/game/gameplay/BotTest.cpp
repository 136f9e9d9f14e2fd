// The playing bot on the shipped levels: it steers through the real input path (one finger fed to
// the input) and wins every level, from level 10 on with 64 or more.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/AutoPlayer.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/PlayerBall.h"
#include "tests/game/gameplay/RoadScene.h"
#include "tests/support/ProgramRunner.h"

using road_test::RoadScene;

class BotLevel : public ::testing::TestWithParam<int> {};

TEST_P(BotLevel, TheExactBotWinsTheLevel) {
    RoadScene s;
    s.loadShipped(GetParam());
    app::AutoPlayer bot(s.world(), s.input(), 1.0f, 1);
    ASSERT_TRUE(
        s.runUntil([&] { return !s.events("ball", "hole").empty() || !s.events("state", "Result").empty(); }, 4000));
    ASSERT_FALSE(s.events("ball", "hole").empty()) << "lost: " << s.events().back().event;
    if (GetParam() >= 10) {
        EXPECT_GE(s.events("ball", "hole").front().num, 64);
    }
    std::printf("level %d: hole at %d, %zu merges, %zu splits\n", GetParam(), s.events("ball", "hole").front().num,
                s.events("ball", "merge").size(), s.events("ball", "split").size());
}

INSTANTIATE_TEST_SUITE_P(All, BotLevel, ::testing::Range(1, 31));

TEST(Bot, TheProgramsAutoplayRunWinsTheFirstLevelsTheSameWayTwiceAndSaysHowFastItRan) {
    // A folder of this process's own: other checkouts on the machine run the same test.
    const auto dir = std::filesystem::temp_directory_path() / ("twofold-road-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove_all(dir / "data");
        const auto trace = dir / ("t" + std::to_string(run) + ".jsonl");
        auto r = testing_support::runTwofold(
            "--headless --autoplay --seed 3 --until-level 3 --max-game-seconds 120 "
            "--data-dir " +
            (dir / "data").string() + " --trace " + trace.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("game seconds per wall-clock second"), std::string::npos) << r.output;
        traces[run] = testing_support::readFile(trace);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(traces[0].find("\"event\":\"fall\""), std::string::npos);
    EXPECT_NE(traces[0].find("\"text\":\"reached level 3\""), std::string::npos);
    std::filesystem::remove_all(dir);
}
