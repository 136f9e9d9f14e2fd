// Road pieces laid end to end must roll like one surface: no hop at any seam.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using engine::Rigidbody;
using testing_support::PhysicsTestScene;

namespace {

// Drives its rigid body forward at a constant speed each step, keeping the vertical speed
// (the game's player ball clamps it upward; this test does not, so that any bump shows).
class Driver : public engine::Component {
public:
    float speed = 8.0f;

protected:
    void onPhysicsStep() override {
        auto* rb = gameObject().getComponent<Rigidbody>();
        glm::vec3 v = rb->velocity();
        rb->setVelocity({0, v.y, speed});
    }
};

struct RollResult {
    float lowest = 1e9f, highest = -1e9f, fastestUp = 0.0f;
    float endZ = 0.0f;
};

// A ball rolling over `pieces` boxes of the given length, each piece's top at `tops[i]`.
RollResult rollOver(PhysicsTestScene& s, int pieces, float pieceLength, float speed, float radius,
                    const std::vector<float>& tops = {}) {
    for (int i = 0; i < pieces; ++i) {
        float top = tops.empty() ? 0.0f : tops[static_cast<size_t>(i)];
        s.box({0, top - 0.5f, pieceLength * (static_cast<float>(i) + 0.5f)}, {4, 1, pieceLength}, "Road");
    }
    Rigidbody* ball = s.ball({0, radius, radius + 0.1f}, radius);
    s.steps(25);  // settle
    auto* driver = ball->gameObject().addComponent<Driver>();
    driver->speed = speed;
    RollResult run;
    float end = pieceLength * static_cast<float>(pieces) - radius - 0.2f;
    for (int i = 0; i < 2000 && ball->transform().position().z < end; ++i) {
        s.steps(1);
        float y = ball->transform().position().y;
        run.lowest = std::min(run.lowest, y);
        run.highest = std::max(run.highest, y);
        run.fastestUp = std::max(run.fastestUp, ball->velocity().y);
    }
    run.endZ = ball->transform().position().z;
    return run;
}

}  // namespace

struct SeamCase {
    const char* name;
    float pieceLength;
    float speed;
    float radius;
};

void PrintTo(const SeamCase& c, std::ostream* out) { *out << c.name; }

class RoadSeams : public ::testing::TestWithParam<SeamCase> {};

TEST_P(RoadSeams, BallDrivenAtConstantSpeedKeepsItsHeight) {
    const SeamCase& c = GetParam();
    PhysicsTestScene s;
    RollResult run = rollOver(s, 20, c.pieceLength, c.speed, c.radius);
    EXPECT_GT(run.endZ, 20 * c.pieceLength - c.radius - 0.3f);  // it crossed every seam
    EXPECT_NEAR(run.lowest, c.radius, 0.002f);
    EXPECT_NEAR(run.highest, c.radius, 0.002f);
    EXPECT_LT(run.fastestUp, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Physics, RoadSeams,
                         ::testing::Values(SeamCase{"game_speed", 2.0f, 8.0f, 0.5f},
                                           SeamCase{"fast_small_ball", 1.0f, 20.0f, 0.25f},
                                           SeamCase{"slow_big_ball", 3.0f, 2.0f, 1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RoadSeams, RealStepStillLiftsTheBall) {
    // A piece 10 cm higher is an obstacle, not a seam: the ball must climb or bump on it.
    PhysicsTestScene s;
    std::vector<float> tops(20, 0.0f);
    for (size_t i = 10; i < 20; ++i)
        tops[i] = 0.1f;
    RollResult run = rollOver(s, 20, 2.0f, 4.0f, 0.5f, tops);
    EXPECT_GT(run.highest, 0.58f);
}

TEST(RoadSeams, MovingAPieceRebuildsItsNeighbours) {
    PhysicsTestScene s;
    // Two pieces with a 1 m gap; closing the gap by moving the second makes a smooth seam.
    s.box({0, -0.5f, 2}, {4, 1, 4}, "First");
    auto* second = s.box({0, -0.5f, 7}, {4, 1, 4}, "Second");
    s.steps(1);
    second->transform().setPosition({0, -0.5f, 6});
    Rigidbody* ball = s.ball({0, 0.5f, 1});
    s.steps(25);
    ball->gameObject().addComponent<Driver>();
    float highest = 0.0f;
    float fastestUp = 0.0f;
    while (ball->transform().position().z < 7.0f) {
        s.steps(1);
        highest = std::max(highest, ball->transform().position().y);
        fastestUp = std::max(fastestUp, ball->velocity().y);
    }
    EXPECT_NEAR(highest, 0.5f, 0.002f);
    EXPECT_LT(fastestUp, 0.02f);
}

TEST(RoadSeams, FlatMeshRoadKeepsItsHeight) {
    // 20 quads along z sharing their vertices: every cross edge and diagonal is internal.
    PhysicsTestScene s;
    auto mesh = std::make_shared<engine::MeshData>();
    for (int i = 0; i <= 20; ++i) {
        float z = 2.0f * static_cast<float>(i);
        mesh->positions.push_back({-2, 0, z});
        mesh->positions.push_back({2, 0, z});
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
        std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    s.world().createObject("Road")->addComponent<engine::MeshCollider>()->setMesh(mesh);
    Rigidbody* ball = s.ball({0, 0.5f, 0.6f}, 0.5f);
    s.steps(25);
    ball->gameObject().addComponent<Driver>();
    float lowest = 1e9f, highest = -1e9f, fastestUp = 0.0f;
    while (ball->transform().position().z < 38.0f) {
        s.steps(1);
        lowest = std::min(lowest, ball->transform().position().y);
        highest = std::max(highest, ball->transform().position().y);
        fastestUp = std::max(fastestUp, ball->velocity().y);
    }
    // Bullet's own internal-edge correction leaves a 5 cm hop here; a few mm remain at worst.
    EXPECT_NEAR(lowest, 0.5f, 0.005f);
    EXPECT_NEAR(highest, 0.5f, 0.005f);
    EXPECT_LT(fastestUp, 0.05f);
}

TEST(RoadSeams, MeshWallStillStopsTheBall) {
    // A floor quad and a wall quad sharing an edge at a right angle: a real edge, not a seam.
    PhysicsTestScene s;
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = {{-2, 0, 0}, {2, 0, 0}, {-2, 0, 6}, {2, 0, 6}, {-2, 3, 6}, {2, 3, 6}};
    mesh->indices = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    s.world().createObject("Room")->addComponent<engine::MeshCollider>()->setMesh(mesh);
    Rigidbody* ball = s.ball({0, 0.5f, 1}, 0.5f);
    s.steps(10);
    ball->gameObject().addComponent<Driver>()->speed = 4.0f;
    s.steps(150);
    EXPECT_NEAR(ball->transform().position().z, 5.5f, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}
