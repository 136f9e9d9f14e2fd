// The player ball on small fixture levels with the real physics and the real game controller:
// merges up to 2048, splits and losses on traps, thrown-off balls, the goal run's hops, the
// road's edge, and the fall into the water.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/PlayerBall.h"
#include "tests/game/gameplay/RoadScene.h"

using road_test::ballSize;
using road_test::Event;
using road_test::kRoadTop;
using road_test::LevelSpec;
using road_test::RoadScene;

namespace {

glm::vec3 ballPos(RoadScene& s) { return s.ball().transform().position(); }

std::vector<int> nums(const std::vector<Event>& events) {
    std::vector<int> out;
    for (const Event& e : events)
        out.push_back(e.num);
    return out;
}

// A row of number balls 2, 4, … 1024 on the centre line: the player ball takes every one.
LevelSpec chainTo2048() {
    LevelSpec level;
    level.road(-5, 95).player(0, 0).deadLine(-20, 200);
    for (int k = 0; k < 10; ++k)
        level.ball(2 << k, 0, 8.0f + 7.0f * static_cast<float>(k));
    return level;
}

}  // namespace

TEST(PlayerBall, RollsOffByItselfOnceItTouchesTheRoad) {
    RoadScene s;
    s.load(LevelSpec().road(-5, 40).player(0, 0).deadLine(-20, 60));
    EXPECT_FALSE(s.ball().IsStarted());
    ASSERT_TRUE(s.runUntil([&] { return s.ball().IsStarted(); }, 100));
    const float z0 = ballPos(s).z;
    s.frames(50);
    EXPECT_NEAR(ballPos(s).z - z0, 8.0f, 0.3f) << "one second at _speed 8 with no finger down";
    EXPECT_NEAR(ballPos(s).x, 0.0f, 1e-4f);
    EXPECT_NEAR(s.ball().transform().localScale().y, ballSize(2), 1e-5f);
}

TEST(PlayerBall, MergesAtEveryValueUpTo2048AndNotBeyond) {
    RoadScene s;
    LevelSpec level = chainTo2048();
    level.ball(2048, 0, 82).goal(200);  // the goal far away only carries the wall
    s.load(level);
    ASSERT_TRUE(s.runUntil([&] { return ballPos(s).z > 86.0f; }, 1200)) << "z " << ballPos(s).z;

    EXPECT_EQ(nums(s.events("ball", "merge")), (std::vector<int>{4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048}));
    EXPECT_EQ(s.ball().Num, 2048);
    EXPECT_EQ(s.ball().TargetGoalIdx(), 10);
    EXPECT_FLOAT_EQ(s.goal().wallTransform->transform().localPosition().z, 10 * 5.0f);
    EXPECT_NEAR(s.ball().LastBallScale(), ballSize(2048), 1e-5f) << "the last grow tween finished";
    EXPECT_NEAR(s.ball().transform().localScale().y, ballSize(2048), 1e-5f);
    // The lying 2048 was an obstacle: still there, pushed ahead of the ball.
    engine::GameObject* last = s.find("Ball_2048");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->activeInHierarchy());
    EXPECT_GT(last->transform().position().z, 84.0f);
    EXPECT_TRUE(s.events("state", "Result").empty());
}

TEST(PlayerBall, SplitsAt4IgnoresASecondTrapWhileShrinkingAndLosesAt2) {
    RoadScene s;
    s.load(LevelSpec()
               .road(-5, 20)
               .player(0, 0)
               .ball(2, 0, 8)
               .trap(20, 21)
               .road(21, 22)
               .trap(22, 23)  // reached ~0.25 s after the first, while the ball still shrinks (0.3 s)
               .road(23, 40)
               .trap(40, 41)
               .road(41, 60)
               .goal(100)
               .deadLine(-20, 120));
    ASSERT_TRUE(s.runUntil([&] { return !s.events("ball", "split").empty(); }, 400));
    EXPECT_EQ(s.ball().Num, 2);
    EXPECT_TRUE(s.ball().IsSpliting);
    EXPECT_FLOAT_EQ(s.goal().wallTransform->transform().localPosition().z, 0.0f);
    const int splitFrame = s.events("ball", "split").front().frame;

    // The shrink ends after BallSplitDura: a number ball of the new value flies off.
    ASSERT_TRUE(s.runUntil([&] { return !s.ball().IsSpliting; }, 40));
    EXPECT_NEAR((s.frameCount() - splitFrame) * 0.02, s.config().BallSplitDura, 0.041);
    std::vector<Numbes*> thrown;
    for (Numbes* n : s.world().findObjectsOfType<Numbes>()) {
        if (n->IsSplited) thrown.push_back(n);
    }
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->_index, 2);
    EXPECT_GT(ballPos(s).z, 22.1f) << "the second trap was crossed during the shrink";

    // The third trap at value 2 loses the run.
    ASSERT_TRUE(s.runUntil([&] { return !s.events("state", "Result").empty(); }, 300));
    EXPECT_EQ(s.events("ball", "split").size(), 1u);
    EXPECT_EQ(s.ball().Num, 2);
    EXPECT_NEAR(ballPos(s).z, 40.0f, 1.0f);
}

TEST(PlayerBall, NeverAbsorbsAThrownOffBallEvenOfItsOwnValue) {
    RoadScene s;
    s.load(LevelSpec()
               .road(-5, 40)
               .player(0, 0)
               .ball(2, 0, 10, {{"IsSplited", true}})
               .ball(4, 0, 25)  // another value: an obstacle as well
               .deadLine(-20, 60));
    ASSERT_TRUE(s.runUntil([&] { return ballPos(s).z > 28.0f; }, 400));
    EXPECT_TRUE(s.events("ball", "merge").empty());
    EXPECT_EQ(s.ball().Num, 2);
    for (const char* name : {"Ball_2", "Ball_4"}) {
        engine::GameObject* b = s.find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->activeInHierarchy()) << name;
    }
    EXPECT_GT(s.find("Ball_2")->transform().position().z, 11.0f) << "pushed ahead by the player ball";
    EXPECT_GT(s.find("Ball_4")->transform().position().z, 26.0f);
}

namespace {

// The shipped tuning asset with slow hops and a z ease that comes to rest at each hop's end, so
// that the hop ends show in the ball's path.
std::string slowGoalConfig() {
    std::ifstream in(std::string(TWOFOLD_TEST_ASSETS) + "/Config/GameConfig.json");
    nlohmann::json j = nlohmann::json::parse(in);
    j["fields"]["GoalSpeed"] = 10;
    j["fields"]["GoalSpeedFast"] = 20;
    j["fields"]["GoalMoveZCurve"] = {{"keys",
                                      {{{"time", 0}, {"value", 0}, {"inTangent", 0}, {"outTangent", 0}},
                                       {{"time", 1}, {"value", 1}, {"inTangent", 0}, {"outTangent", 0}}}}};
    return j.dump();
}

// Runs the goal run to the drop and returns the z of every place where the ball stopped along z
// between two hops.
std::vector<float> hopEnds(RoadScene& s) {
    EXPECT_TRUE(s.runUntil([&] { return s.ball().IsEnterGoal(); }, 1500));
    std::vector<float> z{ballPos(s).z};
    while (!s.ball().IsEnterHole && z.size() < 1000) {
        s.frames(1);
        z.push_back(ballPos(s).z);
    }
    std::vector<float> ends;
    for (size_t i = 2; i + 1 < z.size(); ++i) {
        const float dz = z[i] - z[i - 1];
        if (dz <= z[i - 1] - z[i - 2] && dz < z[i + 1] - z[i] && dz < 0.05f) ends.push_back(z[i]);
    }
    return ends;
}

}  // namespace

TEST(PlayerBall, GoalRunAtValue2HopsStraightIntoHole0) {
    RoadScene s(slowGoalConfig());
    s.load(LevelSpec().road(-5, 22).player(0, 0).goal(18).deadLine(-20, 10));
    std::vector<float> ends = hopEnds(s);
    EXPECT_TRUE(ends.empty()) << "one hop, no stop on the way; first stop at z " << (ends.empty() ? 0 : ends[0]);
    ASSERT_EQ(s.events("ball", "hole").size(), 1u);
    EXPECT_EQ(s.events("ball", "goal").front().num, 2);
    const glm::vec3 drop = s.goal().GetHolePos(0) + glm::vec3(0, ballSize(2) / 2, 0);
    const glm::vec3 p = ballPos(s);
    EXPECT_NEAR(p.x, drop.x, 1e-3f);
    EXPECT_NEAR(p.y, drop.y, 1e-3f);
    EXPECT_NEAR(p.z, drop.z, 1e-3f);
    // The drop wins the run; the ball falls into the hole with its colliders back on.
    EXPECT_FALSE(s.events("state", "Result").empty());
    EXPECT_FALSE(s.ball()._rigidBody->isKinematic());
    s.frames(10);
    EXPECT_LT(ballPos(s).y, drop.y - 1.0f);
    EXPECT_NEAR(ballPos(s).z, drop.z, 0.1f);
}

TEST(PlayerBall, GoalRunAt2048HopsOverSpots0And4And8IntoHole10) {
    RoadScene s(slowGoalConfig());
    LevelSpec level = chainTo2048();
    level.goal(92);
    s.load(level);
    std::vector<float> ends = hopEnds(s);
    ASSERT_EQ(s.ball().Num, 2048);
    ASSERT_EQ(ends.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(ends[i], s.goal().GetLandPos(static_cast<int>(4 * i)).z, 0.05f) << i;
    const glm::vec3 drop = s.goal().GetHolePos(10) + glm::vec3(0, ballSize(2048) / 2, 0);
    EXPECT_NEAR(ballPos(s).y, drop.y, 1e-3f);
    EXPECT_NEAR(ballPos(s).z, drop.z, 1e-3f);
    EXPECT_EQ(s.events("ball", "hole").front().num, 2048);
}

TEST(PlayerBall, AtExactlyRoadMaxXStopsButStillSteersAndBeyondItNoLonger) {
    RoadScene s;
    s.load(LevelSpec().road(-5, 40, 12).player(8.0f, 0).deadLine(-20, 60));
    ASSERT_FLOAT_EQ(s.config().RoadMaxX, 8.0f);
    ASSERT_TRUE(s.runUntil([&] { return s.ball().IsStarted(); }, 100));
    s.frames(25);
    const glm::vec3 rest = ballPos(s);
    ASSERT_FLOAT_EQ(rest.x, 8.0f);
    EXPECT_NEAR(rest.z, 0.0f, 0.05f) << "no forward speed at |x| = RoadMaxX";
    EXPECT_NEAR(s.ball()._rigidBody->velocity().z, 0.0f, 1e-4f);

    using Kind = engine::Input::FingerEvent::Kind;
    auto finger = [&](Kind kind, float x) { s.input().feed({kind, 1, {x, 300.0f}, false}); };
    finger(Kind::Press, 270);
    s.frames(2);
    EXPECT_FLOAT_EQ(ballPos(s).x, 8.0f) << "a finger that does not move does not steer";
    finger(Kind::Move, 300);
    s.frames(1);
    const float moved = ballPos(s).x;
    EXPECT_GT(moved, 8.05f) << "steering still works at exactly RoadMaxX";
    s.frames(2);
    finger(Kind::Move, 240);
    s.frames(1);
    EXPECT_FLOAT_EQ(ballPos(s).x, moved) << "beyond RoadMaxX the finger no longer steers";
    EXPECT_NEAR(ballPos(s).z, rest.z, 0.05f);
}

TEST(PlayerBall, TheSameDragSteersTheSameDistanceAtAnyFrameRate) {
    // A 0.5 s drag of 60 px to the right, at frame times with and without a physics step in
    // each frame, and with two steps in some.
    using Kind = engine::Input::FingerEvent::Kind;
    const double frameTimes[] = {1.0 / 30, 1.0 / 50, 1.0 / 60, 1.0 / 120, 1.0 / 240};
    std::vector<float> moved;
    for (double dt : frameTimes) {
        RoadScene s({}, dt);
        s.load(LevelSpec().road(-5, 200, 12).player(0, 0).deadLine(-20, 220));
        ASSERT_TRUE(s.runUntil([&] { return s.ball().IsStarted(); }, 1000)) << dt;
        s.input().feed({Kind::Press, 1, {270.0f, 300.0f}, false});
        s.frames(1);
        const float x0 = ballPos(s).x;
        const int n = static_cast<int>(std::lround(0.5 / dt));
        for (int i = 1; i <= n; ++i) {
            s.input().feed(
                {Kind::Move, 1, {270.0f + 60.0f * static_cast<float>(i) / static_cast<float>(n), 300.0f}, false});
            s.frames(1);
        }
        s.frames(static_cast<int>(std::lround(0.1 / dt)));  // the last movement reaches a step
        s.input().feed({Kind::Release, 1, {330.0f, 300.0f}, false});
        s.frames(1);
        moved.push_back(ballPos(s).x - x0);
    }
    ASSERT_GT(moved[1], 0.5f) << "the drag steers the ball";
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR(moved[i], moved[1], 0.02f * moved[1]) << "frame time 1/" << std::lround(1.0 / frameTimes[i]);
}

TEST(PlayerBall, OffTheRoadTheFallCameraTakesOverThenTheDeadLineLosesAndTheBallFloats) {
    RoadScene s;
    s.load(LevelSpec().road(-5, 40, 4).player(8.5f, 0).deadLine(-20, 60));
    ASSERT_TRUE(s.runUntil([&] { return ballPos(s).y <= s.config().FallDeadCameraY; }, 100));
    s.frames(1);
    EXPECT_EQ(s.fallCamera().priority, 10) << "below FallDeadCameraY";
    EXPECT_TRUE(s.events("state", "Result").empty()) << "before the dead line";

    ASSERT_TRUE(s.runUntil([&] { return !s.events("ball", "fall").empty(); }, 100));
    EXPECT_TRUE(s.play().IsFallDead);
    EXPECT_FALSE(s.events("state", "Result").empty());
    ASSERT_TRUE(s.runUntil([&] { return s.ball().IsEnterWater(); }, 50));
    EXPECT_TRUE(s.ball()._rigidBody->isKinematic());
    s.frames(20);  // the float-up takes FallDeadBuoyancyDura (0.3 s)
    EXPECT_NEAR(ballPos(s).y, s.config().FallDeadCameraMinY - 0.2f * ballSize(2), 1e-3f);
    EXPECT_EQ(s.events("ball", "water").size(), 1u);
}
