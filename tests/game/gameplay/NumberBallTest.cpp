// Number balls, custom gravity and bridges on their own (no game controller): merges of two lying
// balls, the thrown-off ball's pass-through, and the two road-piece components.

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/TwinBarBridge.h"
#include "tests/game/gameplay/RoadScene.h"

using road_test::ballSize;
using road_test::kRoadTop;
using road_test::LevelSpec;
using road_test::RoadScene;

namespace {

// The argument true brings in inactive balls too. The merge test needs them, because the new ball
// waits inactive and the two old ones end inactive.
std::vector<Numbes*> allBalls(engine::World& world) { return world.findObjectsOfType<Numbes>(true); }

// Returns the first ball with this value and thrown-off flag, inactive ones included, or null.
// With two equal balls it may be either.
Numbes* ballOf(engine::World& world, int value, bool splited = false) {
    for (Numbes* n : allBalls(world)) {
        if (n->_index == value && n->IsSplited == splited) return n;
    }
    return nullptr;
}

struct Pair {
    int a, b;
    bool aThrownOff;
    int merged;  // value of the ball they become; 0: none
};

// GoogleTest finds this by its name and signature and uses it to show the parameter in failure
// messages.
void PrintTo(const Pair& p, std::ostream* os) {
    *os << p.a << (p.aThrownOff ? " (thrown off)" : "") << " + " << p.b << " -> " << p.merged;
}

class TwoLyingBalls : public ::testing::TestWithParam<Pair> {};

}  // namespace

TEST_P(TwoLyingBalls, MergeOnlyWhenEqualAndBelow2048) {
    const Pair p = GetParam();
    RoadScene s;
    // Side by side, just touching.
    const float gap = (ballSize(p.a) + ballSize(p.b)) / 2 - 0.01f;
    // The centres are 0.01 closer than the two radii together, so the balls touch from the start.
    // Placing them evenly about x = 0 puts their meeting point there, which the position checks
    // below rely on.
    s.build(LevelSpec()
                .road(-10, 10)
                .ball(p.a, -gap / 2, 0, p.aThrownOff ? nlohmann::json{{"IsSplited", true}} : nlohmann::json::object())
                .ball(p.b, gap / 2, 0));
    const GameConfig& config = *Numbes::Config(s.world());
    // Converts the attraction time to 0.02 s frames. Adding 0.5 rounds to the nearest whole frame,
    // so a float quotient just under 15 still gives 15.
    const int attractFrames = static_cast<int>(config.BallMergeAttractDura / 0.02f + 0.5f);

    // Waits 20 frames longer than an attraction would take, so a merge begun by mistake would
    // show. The count of 2 includes inactive balls, so it also rules out a new ball still waiting
    // to appear.
    if (p.merged == 0) {
        s.frames(attractFrames + 20);
        ASSERT_EQ(allBalls(s.world()).size(), 2u);
        for (Numbes* n : allBalls(s.world())) {
            EXPECT_FALSE(n->IsDestroy);
            EXPECT_TRUE(n->gameObject().activeInHierarchy());
        }
        return;
    }

    s.frames(2);
    // The flag matters for 2 + 2 thrown off: it selects the thrown-off ball, not its ordinary
    // partner of the same value.
    Numbes* first = ballOf(s.world(), p.a, p.aThrownOff);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsDestroy) << "the touch starts the merge";
    Numbes* born = ballOf(s.world(), p.merged);
    ASSERT_NE(born, nullptr);
    EXPECT_FALSE(born->gameObject().activeSelf()) << "waits while the two fly together";
    const float r = born->gameObject().getComponent<engine::SphereCollider>()->radius();
    // The new ball appears at the higher of two heights: the centre of a lying old ball, or 5
    // units plus its own scaled radius.
    const float h = std::max(kRoadTop + ballSize(p.a) / 2, r * born->Scale() + 5.0f);

    ASSERT_TRUE(s.runUntil([&] { return born->gameObject().activeSelf(); }, attractFrames + 3));
    EXPECT_LE(s.frameCount(), attractFrames + 3);
    // Read as soon as the ball becomes active, before it has time to fall, so the height can be
    // checked to a thousandth.
    const glm::vec3 at = born->transform().position();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, h, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_FALSE(born->IsSplited) << "a ball born of a merge is an ordinary ball";
    int active = 0;
    for (Numbes* n : allBalls(s.world())) {
        if (n->gameObject().activeInHierarchy()) ++active;
    }
    EXPECT_EQ(active, 1) << "the two old balls stay behind, inactive";
    // It comes down onto the road and lies there.
    s.frames(150);
    EXPECT_NEAR(born->transform().position().y, kRoadTop + ballSize(p.merged) / 2, 0.05f);
}

// The cases cover a merge into the top value, a thrown-off ball merging with an ordinary equal,
// the stop at 2048, and unequal values.
INSTANTIATE_TEST_SUITE_P(Values, TwoLyingBalls,
                         ::testing::Values(Pair{1024, 1024, false, 2048}, Pair{2, 2, true, 4},
                                           Pair{2048, 2048, false, 0}, Pair{4, 8, false, 0}),
                         [](const ::testing::TestParamInfo<Pair>& param) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, hence names such as 2_2_thrownOff.
                             return std::to_string(param.param.a) + "_" + std::to_string(param.param.b) +
                                    (param.param.aThrownOff ? "_thrownOff" : "");
                         });

TEST(NumberBall, AThrownOffBallPassesThroughThePlayerFor3SecondsThenCollidesAgain) {
    RoadScene s;
    s.build(LevelSpec().road(-10, 10).ball(2, 0, 0));
    Numbes* ball = ballOf(s.world(), 2);
    ASSERT_NE(ball, nullptr);
    // The player ball's collider stands where the ball lies.
    engine::GameObject* player = s.world().createObject("PlayerStandIn");
    player->transform().setPosition(ball->transform().position() + glm::vec3(0.3f, 0, 0));
    auto* playerCol = player->addComponent<engine::SphereCollider>();
    // Starts the pass-through for this one pair of colliders. The start position is taken
    // afterwards, so the distances measure what happens from here on.
    ball->Split(*playerCol);
    const glm::vec3 start = ball->transform().position();

    s.frames(145);  // 2.9 s
    EXPECT_LT(glm::distance(ball->transform().position(), start), 0.01f) << "passes through";
    s.frames(10);  // 3.1 s
    EXPECT_GT(glm::distance(ball->transform().position(), start), 0.05f) << "pushed out once solid again";
    EXPECT_FALSE(s.physics().isIgnoring(*playerCol, *ball->Collider));
}

TEST(RoadPieces, CustomGravityPullsWithItsOwnAccelerationWhateverTheMass) {
    RoadScene s;
    std::vector<engine::Rigidbody*> bodies;
    for (float mass : {1.0f, 8.0f}) {
        engine::GameObject* o = s.world().createObject("Falling");
        // Masses 1 and 8 land at x = 3 and x = 24, well apart, and no road is built, so nothing
        // disturbs the fall.
        o->transform().setPosition({mass * 3, 50, 0});
        o->addComponent<engine::SphereCollider>();
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(mass);
        auto* g = o->addComponent<CustomGravity>();
        g->Rigidbody = rb;
        g->gravityScale = 0.5f;
        bodies.push_back(rb);
    }
    s.frames(1);  // the engine's gravity pulls until the first frame's start-up switches it off
    // Taking the speeds after the first frame leaves the engine's own gravity out of the measured
    // change.
    std::vector<float> v0;
    for (engine::Rigidbody* rb : bodies)
        v0.push_back(rb->velocity().y);
    s.frames(50);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_FALSE(bodies[i]->useGravity());
        // Fifty frames of 0.02 s make one second, so the change in speed equals the acceleration,
        // about -4.905 for both bodies. A pull that depended on mass would set them apart.
        EXPECT_NEAR(bodies[i]->velocity().y - v0[i], -9.81f * 0.5f, 0.01f) << "mass " << bodies[i]->mass();
    }
}

TEST(RoadPieces, BridgeBarsSitWidthApartAndANegativeWidthBecomesZero) {
    RoadScene s;
    for (float width : {3.0f, -2.0f}) {
        engine::GameObject* bridge = s.world().createObject("Bridge");
        engine::GameObject* left = s.world().createObject("Left", bridge);
        engine::GameObject* right = s.world().createObject("Right", bridge);
        // The bars start at x = -9 and 9, so the component has to move them. Their y and z must
        // come through unchanged.
        left->transform().setLocalPosition({-9, 0.5f, 2});
        right->transform().setLocalPosition({9, 0.5f, 2});
        auto* b = bridge->addComponent<TwinBarBridge>();
        b->left = left;
        b->right = right;
        b->Width = width;
        s.frames(1);
        // Width 3 puts the bars at -1.5 and 1.5. Width -2 is raised to 0, so both sit at x = 0,
        // and the Width field itself must read 0 afterwards.
        const float half = std::max(0.0f, width) / 2;
        EXPECT_FLOAT_EQ(b->Width, std::max(0.0f, width));
        EXPECT_EQ(left->transform().localPosition(), glm::vec3(-half, 0.5f, 2));
        EXPECT_EQ(right->transform().localPosition(), glm::vec3(half, 0.5f, 2));
    }
}
