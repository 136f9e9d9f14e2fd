// The shipped levels: each one is complete (a player ball, a goal with its 11 holes and wall, the
// dead line under it all); the first two are won by a ball that is simply let roll, and from the
// third on a ball let roll is lost (the validator's catalogue test checks the rest of them).

#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "tests/game/gameplay/RoadScene.h"

using road_test::RoadScene;

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, IsComplete) {
    const int number = GetParam();
    RoadScene s;
    s.loadShipped(number);
    ASSERT_TRUE(s.play().Level);
    EXPECT_EQ(s.play().levelData.Name, "Level_" + std::to_string(number));
    ASSERT_TRUE(s.play().Level->Player && s.play().Level->Player->PlayerBall);
    ASSERT_TRUE(s.play().Level->Goal);
    EXPECT_EQ(s.goal().holes.size(), 11u);
    for (const auto& hole : s.goal().holes)
        EXPECT_TRUE(hole) << "every hole is bound";
    EXPECT_TRUE(s.goal().wallTransform);
    engine::GameObject* dead = s.find("DeadLine");
    ASSERT_NE(dead, nullptr);
    EXPECT_TRUE(dead->compareTag("Trap"));
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::Range(1, 101));

class RollingBall : public ::testing::TestWithParam<int> {};

TEST_P(RollingBall, WinsOnlyTheFirstTwoLevels) {
    const int number = GetParam();
    RoadScene s;
    s.loadShipped(number);
    ASSERT_TRUE(
        s.runUntil([&] { return !s.events("ball", "hole").empty() || !s.events("state", "Result").empty(); }, 4000))
        << "no finger: the ball rolls straight on; last event " << s.events().back().event;
    if (number <= 2) {
        ASSERT_FALSE(s.events("ball", "hole").empty()) << "lost: " << s.events().back().event;
        EXPECT_TRUE(s.events("ball", "fall").empty());
        EXPECT_GE(s.events("ball", "hole").front().num, 4);
    } else {
        EXPECT_TRUE(s.events("ball", "hole").empty()) << "level " << number << " is won without steering";
    }
}

INSTANTIATE_TEST_SUITE_P(FirstTen, RollingBall, ::testing::Range(1, 11));
