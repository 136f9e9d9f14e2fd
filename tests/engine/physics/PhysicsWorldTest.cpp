// The physics world over real Bullet: bodies, colliders, contacts, triggers, pair ignoring,
// kinematic switching, forces, queries and templates.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using testing_support::ContactRecorder;
using testing_support::PhysicsTestScene;

namespace {

// Exercises the physics world through PhysicsTestScene, one 0.02 s step per frame, so steps(50) is
// one second. A test typically builds static boxes and dynamic balls, attaches a ContactRecorder
// before the touch it wants to see, steps until things settle, and compares heights with the top
// of the support plus the ball's radius. ForceModes puts a ball through a table of force kinds,
// and the last test goes through a table of bad inputs. Expected numbers follow from kG, the step
// length and the shapes, with tolerances for small overlaps.
constexpr float kG = 9.81f;

// A floor whose top face is at y = 0.
engine::BoxCollider* floorBox(PhysicsTestScene& s, const char* name = "Floor") {
    // The centre sits half the height below zero: -0.5 + 1 / 2 = 0. With no Rigidbody the box is
    // static, and a ball of radius 0.5 comes to rest on it at y 0.5.
    return s.box({0, -0.5f, 0}, {20, 1, 20}, name);
}

}  // namespace

// The usage example: a world, a floor, a ball; the ball falls, lands, rests, and both report the touch.
TEST(PhysicsWorld, BallDroppedOnBoxComesToRestAtTheRightHeight) {
    PhysicsTestScene s;
    auto* floor = floorBox(s);
    auto* floorLog = floor->gameObject().addComponent<ContactRecorder>();
    Rigidbody* ball = s.ball({0, 3, 0}, 0.5f);
    auto* ballLog = ball->gameObject().addComponent<ContactRecorder>();

    s.steps(150);  // 3 s
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.005f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.01f);
    // One contact although the ball rests on the floor for more than 2 s: the hook marks the start
    // of a touch, not each step of it.
    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(floorLog->contacts.size(), 1u);
    // The fall of 2.5 m takes sqrt(2 × 2.5 / g) ≈ 0.714 s.
    EXPECT_NEAR(ballLog->contactTimes[0], std::sqrt(2 * 2.5 / kG), 0.03);
    const engine::Contact& c = ballLog->contacts[0];
    EXPECT_EQ(c.other.get(), &floor->gameObject());
    EXPECT_EQ(c.otherCollider.get(), floor);
    EXPECT_EQ(c.collider.get(), ball->gameObject().getComponent<engine::SphereCollider>());
    // At 7 m/s the ball sinks up to 14 cm into the floor in the step it lands.
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
    EXPECT_NEAR(c.point.x, 0.0f, 1e-3f);
    EXPECT_GT(c.normal.y, 0.99f);  // from the floor towards the ball
    // The speed of the ball as seen from the floor: sqrt(2 × 9.81 × 2.5) ≈ 7 m/s, downwards. The
    // floor's own contact has the sign turned round. The tolerance is a little more than the 0.196
    // m/s gravity adds in a step.
    EXPECT_NEAR(c.relativeVelocity.y, -std::sqrt(2 * kG * 2.5f), 0.25f);
    EXPECT_LT(floorLog->contacts[0].normal.y, -0.99f);
    EXPECT_EQ(floorLog->contacts[0].other.get(), &ball->gameObject());
    EXPECT_NEAR(floorLog->contacts[0].relativeVelocity.y, std::sqrt(2 * kG * 2.5f), 0.25f);
}

TEST(PhysicsWorld, BeginContactFiresOncePerTouchOnBothSides) {
    PhysicsTestScene s;
    auto* floorLog = floorBox(s)->gameObject().addComponent<ContactRecorder>();
    Rigidbody* ball = s.ball({0, 1, 0});
    auto* ballLog = ball->gameObject().addComponent<ContactRecorder>();
    s.steps(200);  // lands, rests, falls asleep: still one touch
    EXPECT_EQ(ballLog->contacts.size(), 1u);
    EXPECT_EQ(floorLog->contacts.size(), 1u);
    // Confirms the steps above went through falling asleep, which must not end the touch.
    EXPECT_TRUE(ball->isSleeping());

    ball->setPosition({0, 2, 0});  // lift it off: separate, then land again
    s.steps(100);
    EXPECT_EQ(ballLog->contacts.size(), 2u);
    EXPECT_EQ(floorLog->contacts.size(), 2u);
}

TEST(PhysicsWorld, BouncyBallReportsEachLanding) {
    PhysicsTestScene s;
    floorBox(s)->setBounciness(0.8f);
    Rigidbody* ball = s.ball({0, 2, 0});
    ball->gameObject().getComponent<engine::SphereCollider>()->setBounciness(0.8f);
    auto* log = ball->gameObject().addComponent<ContactRecorder>();
    // The first landing comes about 28 steps in. Starting the peak after 60 steps keeps the
    // starting height of 2 out of it, so a height above the resting 0.5 must come from a bounce.
    s.steps(60);
    ASSERT_GE(log->contacts.size(), 1u);
    float peak = 0.0f;
    for (int i = 0; i < 60; ++i) {
        s.steps(1);
        peak = std::max(peak, ball->transform().position().y);
    }
    EXPECT_GT(peak, 0.9f);  // it came back up (mean bounciness 0.8)
    EXPECT_GE(log->contacts.size(), 2u);
}

TEST(PhysicsWorld, TwoBallsCollidingReportEachOther) {
    PhysicsTestScene s;
    Rigidbody* a = s.ball({-2, 0, 0}, 0.5f, 1.0f, "A");
    Rigidbody* b = s.ball({2, 0, 0}, 0.5f, 1.0f, "B");
    // Without gravity both stay on the x axis. The gap of 4 - 2 × 0.5 = 3 m closes at 4 m/s in
    // 0.75 s, well inside the 100 steps.
    a->setUseGravity(false);
    b->setUseGravity(false);
    a->setVelocity({2, 0, 0});
    b->setVelocity({-2, 0, 0});
    auto* logA = a->gameObject().addComponent<ContactRecorder>();
    auto* logB = b->gameObject().addComponent<ContactRecorder>();
    s.steps(100);
    ASSERT_EQ(logA->contacts.size(), 1u);
    ASSERT_EQ(logB->contacts.size(), 1u);
    EXPECT_EQ(logA->contacts[0].other.get(), &b->gameObject());
    // Own velocity minus the other's: 2 - (-2) = 4 for A and -2 - 2 = -4 for B.
    EXPECT_NEAR(logA->contacts[0].relativeVelocity.x, 4.0f, 0.01f);
    EXPECT_NEAR(logB->contacts[0].relativeVelocity.x, -4.0f, 0.01f);
    EXPECT_LT(logA->contacts[0].normal.x, -0.99f);  // from B towards A
    EXPECT_NEAR(logA->contacts[0].point.x, 0.0f, 0.1f);
}

TEST(PhysicsWorld, TriggerReportsEntryOnceAndPushesNothing) {
    PhysicsTestScene s;
    floorBox(s);
    auto* zone = s.box({0, 2, 0}, {4, 1, 4}, "Zone");
    zone->setTrigger(true);
    auto* zoneLog = zone->gameObject().addComponent<ContactRecorder>();
    Rigidbody* ball = s.ball({0, 5, 0});
    auto* ballLog = ball->gameObject().addComponent<ContactRecorder>();
    s.steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);  // fell through the zone to the floor
    ASSERT_EQ(zoneLog->triggers.size(), 1u);
    ASSERT_EQ(ballLog->triggers.size(), 1u);
    EXPECT_EQ(zoneLog->triggers[0].other.get(), &ball->gameObject());
    EXPECT_EQ(ballLog->triggers[0].other.get(), &zone->gameObject());
    EXPECT_EQ(ballLog->triggers[0].otherCollider.get(), zone);
    EXPECT_TRUE(zoneLog->contacts.empty());
    ASSERT_EQ(ballLog->contacts.size(), 1u);  // the floor only
    EXPECT_EQ(ballLog->contacts[0].other->name(), "Floor");
}

TEST(PhysicsWorld, BallRestingInsideTriggerEntersOnce) {
    PhysicsTestScene s;
    floorBox(s);
    auto* zone = s.box({0, 0.5f, 0}, {4, 1, 4}, "Zone");
    zone->setTrigger(true);
    auto* zoneLog = zone->gameObject().addComponent<ContactRecorder>();
    // Starts inside the zone, which spans y 0 to 1, and already at its resting height, so the one
    // entry comes from the overlap itself and must not be repeated in 6 s of rest.
    s.ball({0, 0.5f, 0});
    s.steps(300);
    EXPECT_EQ(zoneLog->triggers.size(), 1u);
}

TEST(PhysicsWorld, IgnoredPairPassesThroughAndCollidesAgainOnceLifted) {
    PhysicsTestScene s;
    auto* floor = s.box({0, -0.1f, 0}, {10, 0.2f, 10}, "Floor");
    auto* ground = s.box({0, -20.5f, 0}, {10, 1, 10}, "Ground");
    Rigidbody* ball = s.ball({0, 0.5f, 0});
    auto* sphere = ball->gameObject().getComponent<engine::SphereCollider>();
    auto* log = ball->gameObject().addComponent<ContactRecorder>();
    s.steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    ASSERT_EQ(log->contacts.size(), 1u);

    // Resting on the floor: ignoring the pair drops the touch at once.
    s.physics().ignoreCollision(*sphere, *floor);
    // Asked with the colliders the other way round: the pair has no order.
    EXPECT_TRUE(s.physics().isIgnoring(*floor, *sphere));
    // 0.6 s of free fall is about 1.8 m, which takes the ball from 0.5 to near -1.3.
    s.steps(30);
    EXPECT_LT(ball->transform().position().y, -1.0f);
    EXPECT_EQ(log->contacts.size(), 1u);

    // Back above the floor with the ignore lifted: it lands on the floor again.
    s.physics().ignoreCollision(*sphere, *floor, false);
    ball->setPosition({0, 2, 0});
    // The fall has built up almost 6 m/s; clearing it makes the second drop start from rest.
    ball->setVelocity({0, 0, 0});
    s.steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    ASSERT_EQ(log->contacts.size(), 2u);
    EXPECT_EQ(log->contacts[1].otherCollider.get(), floor);
    (void)ground;
}

TEST(PhysicsWorld, LiftingAnIgnoreWhileOverlappingCollidesAtTheNextStep) {
    PhysicsTestScene s;
    Rigidbody* a = s.ball({0, 0, 0}, 0.5f, 1.0f, "A");
    // Centres 0.6 apart with radii adding up to 1.0: an overlap of 0.4 that a collision would push
    // out.
    Rigidbody* b = s.ball({0.6f, 0, 0}, 0.5f, 1.0f, "B");  // already overlapping
    for (Rigidbody* r : {a, b})
        r->setUseGravity(false);
    auto* ca = a->gameObject().getComponent<engine::SphereCollider>();
    auto* cb = b->gameObject().getComponent<engine::SphereCollider>();
    s.physics().ignoreCollision(*ca, *cb);
    s.steps(10);
    EXPECT_NEAR(b->transform().position().x - a->transform().position().x, 0.6f, 1e-4f);  // no push
    s.physics().ignoreCollision(*ca, *cb, false);
    s.steps(10);
    EXPECT_GT(b->transform().position().x - a->transform().position().x, 0.95f);  // pushed apart
}

TEST(PhysicsWorld, KinematicSwitchMidFlightKeepsPosition) {
    PhysicsTestScene s;
    Rigidbody* ball = s.ball({0, 10, 0});
    ball->setVelocity({3, 0, 0});
    s.steps(20);
    glm::vec3 here = ball->transform().position();
    ball->setKinematic(true);
    // Exact, and before a step has run: the switch by itself must not nudge the transform.
    EXPECT_EQ(ball->transform().position(), here);
    s.steps(20);
    EXPECT_NEAR(glm::length(ball->transform().position() - here), 0.0f, 1e-5f);

    ball->setKinematic(false);
    EXPECT_EQ(ball->transform().position(), here);
    EXPECT_EQ(ball->velocity(), glm::vec3(0.0f));  // starts at rest
    s.steps(1);
    // One step of gravity from rest: 9.81 × 0.02 ≈ 0.196 m/s. The 3 m/s sideways from before the
    // switch do not come back.
    EXPECT_NEAR(ball->velocity().y, -kG * 0.02f, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-5f);
    // Velocity is updated before position, so the first step drops g × dt² ≈ 0.0039 m, not half of
    // it; the tolerance of 0.001 tells the two apart.
    EXPECT_NEAR(glm::length(ball->transform().position() - here), kG * 0.02f * 0.02f, 1e-3f);
}

TEST(PhysicsWorld, KinematicBodyMovedByCodePushesDynamicBodies) {
    PhysicsTestScene s;
    floorBox(s);
    Rigidbody* pusher = s.ball({-3, 0.5f, 0}, 0.5f, 1.0f, "Pusher");
    pusher->setKinematic(true);
    Rigidbody* ball = s.ball({0, 0.5f, 0});
    auto* log = ball->gameObject().addComponent<ContactRecorder>();
    s.steps(20);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().translate({0.05f, 0, 0});  // 2.5 m/s, moved by code
        s.steps(1);
    }
    // -3 + 100 × 0.05 = 2: contact with the ball does not hold a kinematic body back.
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
    // Touching means centres 1.0 apart, so x 3 or more; 2.9 allows for a little overlap.
    EXPECT_GT(ball->transform().position().x, 2.9f);  // pushed ahead of it
    bool touchedByPusher = false;
    for (const auto& c : log->contacts)
        touchedByPusher |= c.other->name() == "Pusher";
    EXPECT_TRUE(touchedByPusher);
}

// One row of the ForceModes table: torque chooses addTorque and the angular velocity over addForce
// and the velocity, and expected holds both right after the first step and after five more.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    glm::vec3 expected;  // change of (angular) velocity for a vector (4, 0, 0), mass 2
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// by name instead of as raw bytes.
void PrintTo(const ForceCase& c, std::ostream* out) { *out << c.name; }

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, GiveTheExpectedVelocityChange) {
    PhysicsTestScene s;
    Rigidbody* ball = s.ball({0, 0, 0}, 0.5f, 2.0f);
    ball->setUseGravity(false);
    ball->setAngularDrag(0.0f);
    // The impulse torque case reaches 4 / 0.2 = 20 rad/s, so the cap is lifted well clear of it.
    ball->setMaxAngularVelocity(1000.0f);
    const ForceCase& c = GetParam();
    if (c.torque) {
        ball->addTorque({4, 0, 0}, c.mode);
    } else {
        ball->addForce({4, 0, 0}, c.mode);
    }
    // A force works through the step: 4 / 2 × 0.02 = 0.04 m/s, while the impulse gives 4 / 2 = 2
    // m/s whatever the step length.
    s.steps(1);
    glm::vec3 got = c.torque ? ball->angularVelocity() : ball->velocity();
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(got.y, 0.0f, 1e-5f);
    s.steps(5);  // an impulse is a one-off; a force lasts one step
    glm::vec3 later = c.torque ? ball->angularVelocity() : ball->velocity();
    EXPECT_NEAR(later.x, c.expected.x, 1e-3f) << c.name;
}

// Sphere of radius 0.5, mass 2: inertia 0.4 × 2 × 0.25 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, ForceModes,
    ::testing::Values(ForceCase{"impulse", ForceMode::Impulse, false, {2, 0, 0}},
                      ForceCase{"velocity change", ForceMode::VelocityChange, false, {4, 0, 0}},
                      ForceCase{"force over one step", ForceMode::Force, false, {4 / 2.0f * 0.02f, 0, 0}},
                      ForceCase{"acceleration over one step", ForceMode::Acceleration, false, {4 * 0.02f, 0, 0}},
                      ForceCase{"impulse torque", ForceMode::Impulse, true, {4 / 0.2f, 0, 0}},
                      ForceCase{"torque over one step", ForceMode::Force, true, {4 / 0.2f * 0.02f, 0, 0}},
                      ForceCase{"angular acceleration", ForceMode::Acceleration, true, {4 * 0.02f, 0, 0}}),
    [](const auto& p) {
        std::string n = p.param.name;
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "force over
        // one step" becomes force_over_one_step. The cast keeps isalnum defined where char is
        // signed.
        for (char& ch : n)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(PhysicsWorld, ImpulseOnRestingBallWakesItAndMovesItThatStep) {
    PhysicsTestScene s;
    floorBox(s);
    Rigidbody* ball = s.ball({0, 0.5f, 0}, 0.5f, 4.0f);
    s.steps(200);
    ASSERT_TRUE(ball->isSleeping());
    ball->addForce({0, 0, 8}, ForceMode::Impulse);
    // 8 / 4 = 2 m/s, readable before a step has run.
    EXPECT_NEAR(ball->velocity().z, 2.0f, 1e-4f);
    float z = ball->transform().position().z;
    s.steps(1);
    // 2 m/s × 0.02 s is 0.04 m; the bound of 0.03 leaves room for friction, and a body woken a
    // step late would fail it.
    EXPECT_GT(ball->transform().position().z, z + 0.03f);
}

TEST(PhysicsWorld, VelocitySetEveryStepNeverSleeps) {
    PhysicsTestScene s;
    floorBox(s);
    Rigidbody* ball = s.ball({0, 0.5f, 0});
    for (int i = 0; i < 400; ++i) {
        ball->setVelocity({0, 0, 0.01f});  // slower than any sleeping threshold
        s.steps(1);
    }
    EXPECT_FALSE(ball->isSleeping());
    // 8 s at 0.01 m/s make 0.08 m. A body that fell asleep on the way would fall short of it.
    EXPECT_NEAR(ball->transform().position().z, 400 * 0.02f * 0.01f, 2e-3f);
}

TEST(PhysicsWorld, AngularSpeedIsCapped) {
    PhysicsTestScene s;
    Rigidbody* ball = s.ball({0, 0, 0});
    ball->setUseGravity(false);
    ball->setMaxAngularVelocity(10.0f);
    ball->setAngularVelocity({100, 0, 0});
    // Read back before a step, so the setter itself has to cut 100 down to 10.
    EXPECT_NEAR(glm::length(ball->angularVelocity()), 10.0f, 1e-3f);
    // With inertia 0.4 × 1 × 0.25 = 0.1 this asks for 10000 rad/s about a second axis. The check
    // is on the length of the vector, so a cap per axis would not pass.
    ball->addTorque({0, 0, 1000}, ForceMode::Impulse);
    s.steps(3);
    EXPECT_LE(glm::length(ball->angularVelocity()), 10.0f + 1e-3f);
}

TEST(PhysicsWorld, GravitySwitchAndTimeScaleZero) {
    PhysicsTestScene s;
    Rigidbody* floating = s.ball({0, 5, 0}, 0.5f, 1.0f, "Floating");
    floating->setUseGravity(false);
    Rigidbody* falling = s.ball({3, 5, 0}, 0.5f, 1.0f, "Falling");
    s.steps(25);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
    EXPECT_LT(falling->transform().position().y, 4.0f);

    float y = falling->transform().position().y;
    s.world().time().setTimeScale(0.0f);
    // steps() counts frames: these 25 run, but with no game time passing in them.
    s.steps(25);
    EXPECT_FLOAT_EQ(falling->transform().position().y, y);  // no steps while time stands
    s.world().time().setTimeScale(1.0f);
    floating->setUseGravity(true);
    s.steps(5);
    EXPECT_LT(floating->transform().position().y, 5.0f);
    EXPECT_LT(falling->transform().position().y, y);
}

TEST(PhysicsWorld, ConstantForceAppliesEveryStepAndCanBeRewritten) {
    PhysicsTestScene s;
    Rigidbody* ball = s.ball({0, 5, 0}, 0.5f, 2.0f);
    auto* push = ball->gameObject().addComponent<engine::ConstantForce>();
    push->force = {0, 2 * kG, 0};  // holds it against gravity
    s.steps(50);
    EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-3f);
    push->force = {4, 2 * kG, 0};
    s.steps(50);  // 2 m/s² sideways for 1 s
    EXPECT_NEAR(ball->velocity().x, 2.0f, 1e-3f);
    push->force = {};
    // With the force gone nothing slows the sideways 2 m/s, and 0.2 s of gravity gives almost 2
    // m/s down.
    s.steps(10);
    EXPECT_NEAR(ball->velocity().x, 2.0f, 1e-3f);
    EXPECT_LT(ball->velocity().y, -1.0f);
}

TEST(PhysicsWorld, TeleportMovesBodyAndTransformTogether) {
    PhysicsTestScene s;
    floorBox(s);
    Rigidbody* ball = s.ball({0, 0.5f, 0});
    s.steps(10);
    ball->setPosition({5, 0.5f, 5});
    EXPECT_EQ(ball->transform().position(), glm::vec3(5, 0.5f, 5));
    // No step has run since setPosition(), so the ray finds the ball only if the move reached the
    // collision world at once.
    auto hit = s.physics().raycast({5, 3, 5}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &ball->gameObject());
    // Code moving the transform directly is picked up at the next step too.
    ball->transform().setPosition({-5, 0.5f, 0});
    s.steps(1);
    EXPECT_NEAR(ball->transform().position().x, -5.0f, 1e-4f);
    hit = s.physics().raycast({-5, 3, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &ball->gameObject());
}

TEST(PhysicsWorld, RemovingTheRigidbodyLeavesAStaticColliderAtTheEndOfTheFrame) {
    PhysicsTestScene s;
    Rigidbody* ball = s.ball({0, 5, 0});
    s.steps(5);
    EXPECT_EQ(s.physics().bodyCount(), 1);
    // Destroys the component, not the object: the sphere collider stays and is left without a
    // body.
    s.world().destroy(ball);
    EXPECT_EQ(s.physics().bodyCount(), 1);  // deferred like every destruction
    s.steps(1);
    EXPECT_EQ(s.physics().bodyCount(), 0);
    EXPECT_EQ(s.physics().colliderCount(), 1);
    GameObject* o = s.world().find("Ball");
    float y = o->transform().position().y;
    s.steps(20);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);  // static now
    // Dropped on the same vertical line, so it balances on the sphere below with centres 0.5 + 0.5
    // = 1 m apart.
    Rigidbody* other = s.ball({0, 8, 0}, 0.5f, 1.0f, "Other");
    s.steps(100);
    EXPECT_NEAR(other->transform().position().y, y + 1.0f, 0.01f);  // rests on it
}

TEST(PhysicsWorld, InactiveOrDisabledCollidersLeaveTheWorld) {
    PhysicsTestScene s;
    auto* floor = floorBox(s);
    EXPECT_TRUE(s.physics().raycast({0, 5, 0}, {0, -1, 0}));
    // No steps in this test: each switch has to reach the queries at once.
    floor->setEnabled(false);
    EXPECT_FALSE(s.physics().raycast({0, 5, 0}, {0, -1, 0}));
    floor->setEnabled(true);
    floor->gameObject().setActive(false);
    EXPECT_FALSE(s.physics().raycast({0, 5, 0}, {0, -1, 0}));
    // An inactive object takes its collider out of the count even though the collider itself is
    // enabled.
    EXPECT_EQ(s.physics().colliderCount(), 0);
    floor->gameObject().setActive(true);
    auto hit = s.physics().raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
}

TEST(PhysicsWorld, RaycastAndSphereOverlap) {
    PhysicsTestScene s;
    auto* floor = floorBox(s);
    auto* zone = s.box({0, 2, 0}, {1, 1, 1}, "Zone");
    zone->setTrigger(true);
    Rigidbody* ball = s.ball({3, 0.5f, 0});

    // The direction has length 2, yet the distance comes out as 10, so it is measured in world
    // units and not in multiples of the direction. The zone on the way is a trigger and is skipped
    // unless the last argument is true.
    auto hit = s.physics().raycast({0, 10, 0}, {0, -2, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), floor);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_GT(hit->normal.y, 0.999f);
    auto withTriggers = s.physics().raycast({0, 10, 0}, {0, -1, 0}, 100.0f, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider.get(), zone);
    EXPECT_FALSE(s.physics().raycast({0, 10, 0}, {0, -1, 0}, 5.0f));  // too short
    EXPECT_FALSE(s.physics().raycast({0, 10, 0}, {0, 1, 0}));

    // The ball's centre is 1.0 away and 0.6 + 0.5 = 1.1 reaches it; the floor is 1.5 away and
    // stays out.
    auto near = s.physics().overlapSphere({3, 1.5f, 0}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], ball->gameObject().getComponent<engine::SphereCollider>());
    EXPECT_EQ(s.physics().overlapSphere({0, 0.5f, 0}, 0.6f).size(), 1u);  // the floor
    EXPECT_EQ(s.physics().overlapSphere({0, 2, 0}, 0.2f).size(), 0u);
    EXPECT_EQ(s.physics().overlapSphere({0, 2, 0}, 0.2f, true).size(), 1u);
}

TEST(PhysicsWorld, SphereRadiusFollowsTheObjectsScale) {
    PhysicsTestScene s;
    floorBox(s);
    Rigidbody* ball = s.ball({0, 3, 0}, 0.5f);
    ball->transform().setLocalScale({2, 2, 2});
    s.steps(150);
    // The radius is 0.5 × 2 = 1 here, and 0.5 × 3 = 1.5 after the next change of scale.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.01f);
    ball->transform().setLocalScale({3, 3, 3});  // grows while resting: lifted out of the floor
    s.steps(100);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
}

TEST(PhysicsWorld, CollidersOnChildrenFormOneBodyAndReportTheirOwnTouches) {
    PhysicsTestScene s;
    floorBox(s);
    GameObject* root = s.world().createObject("Dumbbell");
    root->transform().setPosition({0, 3, 0});
    // The root has the Rigidbody and no collider; the spheres sit on its children and join its
    // body.
    auto* rb = root->addComponent<Rigidbody>();
    GameObject* left = s.world().createObject("Left", root);
    left->transform().setLocalPosition({-1, 0, 0});
    auto* leftBall = left->addComponent<engine::SphereCollider>();
    GameObject* right = s.world().createObject("Right", root);
    // Higher and smaller than the left one, so the body is lopsided and tips over after the left
    // end lands.
    right->transform().setLocalPosition({1, 0.5f, 0});
    right->addComponent<engine::SphereCollider>()->setRadius(0.25f);
    auto* log = root->addComponent<ContactRecorder>();
    EXPECT_EQ(s.physics().bodyCount(), 1);
    EXPECT_EQ(leftBall->attachedRigidbody(), rb);
    s.steps(200);
    EXPECT_LT(root->transform().position().y, 1.5f);  // fell as one body
    ASSERT_GE(log->contacts.size(), 1u);
    EXPECT_EQ(log->contacts[0].other->name(), "Floor");
    // Both ends touch the floor once it lies down; each end's own touch is named.
    bool leftTouched = false;
    for (const auto& c : log->contacts)
        leftTouched |= c.collider.get() == leftBall;
    EXPECT_TRUE(leftTouched);
}

TEST(PhysicsWorld, StaticMeshColliderHoldsABall) {
    PhysicsTestScene s;
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their right-hand normals point up, and they share the
    // diagonal from (-5, -5) to (5, 5), which runs right under the ball.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject* ground = s.world().createObject("Ground");
    ground->transform().setPosition({0, 1, 0});
    ground->addComponent<engine::MeshCollider>()->setMesh(mesh);
    Rigidbody* ball = s.ball({0, 4, 0});
    auto* log = ball->gameObject().addComponent<ContactRecorder>();
    s.steps(150);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.01f);
    // One contact though the ball lands on the edge shared by two triangles: the touch is reported
    // for the collider, not per triangle.
    EXPECT_EQ(log->contacts.size(), 1u);
}

TEST(PhysicsWorld, TemplatesDeclareBodiesAndColliders) {
    // The template names its components by strings, so the types are registered before
    // instantiate() needs them.
    engine::registerPhysicsTypes();
    PhysicsTestScene s;
    // The floor refers to this by path without the extension, and its friction and bounciness come
    // from here rather than from its own fields.
    s.context().writeAsset("Physics/Rubber.json",
                           R"({"type": "PhysicsMaterial", "fields": {"friction": 0.9, "bounciness": 0.7}})");
    s.context().writeAsset("Level/Drop.json", R"({"objects": [{"id": "level", "name": "Level", "children": [
        {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10], "material": {"asset": "Physics/Rubber"}}}]},
        {"id": "ball", "name": "Ball", "position": [0, 4, 0],
         "components": [{"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "maxAngularVelocity": 12}},
                        {"type": "SphereCollider", "fields": {"radius": 0.25, "isTrigger": false, "friction": 0.4, "bounciness": 0}},
                        {"type": "ConstantForce", "fields": {"force": [0, 0, 0]}}]}]}]})");
    ASSERT_TRUE(s.world().instantiate("Level/Drop"));
    s.steps(1);
    GameObject* ball = s.world().find("Ball");
    ASSERT_TRUE(ball);
    auto* rb = ball->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 12.0f);
    EXPECT_FLOAT_EQ(ball->getComponent<engine::SphereCollider>()->radius(), 0.25f);
    auto* floor = s.world().find("Floor")->getComponent<engine::BoxCollider>();
    EXPECT_FLOAT_EQ(floor->friction(), 0.9f);
    EXPECT_FLOAT_EQ(floor->bounciness(), 0.7f);
    s.steps(200);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.01f);
}

TEST(PhysicsWorld, RigidbodyAddedLaterTakesOverTheStaticCollider) {
    PhysicsTestScene s;
    floorBox(s);
    GameObject* o = s.world().createObject("Ball");
    o->transform().setPosition({0, 3, 0});
    auto* sphere = o->addComponent<engine::SphereCollider>();
    s.steps(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, 3.0f);  // static so far
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    // Adding the body takes the collider over at once, with no step between. The count stays at 2,
    // the floor and the sphere, so it is moved and not added twice.
    auto* rb = o->addComponent<Rigidbody>();
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    EXPECT_EQ(s.physics().colliderCount(), 2);
    s.steps(150);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.01f);
}

// The goal run of the player ball: kinematic with its colliders off while code moves it through
// anything, then dynamic with colliders on, dropping into a hole with a set speed.
TEST(PhysicsWorld, KinematicWithCollidersOffThenDynamicAgain) {
    PhysicsTestScene s;
    // Covers z 2.75 to 3.25 and y 0 to 2, right across the ball's path at y 1.
    auto* wall = s.box({0, 1, 3}, {4, 2, 0.5f}, "Wall");
    auto* wallLog = wall->gameObject().addComponent<ContactRecorder>();
    auto* hole = s.box({0, -3.5f, 6}, {2, 1, 2}, "HoleFloor");
    Rigidbody* ball = s.ball({0, 1, 0});
    ball->setUseGravity(false);
    auto* sphere = ball->gameObject().getComponent<engine::SphereCollider>();
    ball->setKinematic(true);
    // Off before the first step, so the wall has nothing to touch while code carries the ball
    // through it.
    sphere->setEnabled(false);
    for (int i = 0; i < 60; ++i) {  // straight through the wall
        ball->transform().translate({0, 0, 0.1f});
        s.steps(1);
    }
    EXPECT_NEAR(ball->transform().position().z, 6.0f, 1e-4f);
    EXPECT_TRUE(wallLog->contacts.empty());

    sphere->setEnabled(true);
    // Has to come before setVelocity(): leaving the kinematic state starts the body at rest, so a
    // speed set earlier would be lost.
    ball->setKinematic(false);
    ball->setUseGravity(true);
    ball->setVelocity({0, -5, 0});
    ball->setAngularVelocity({0, 0, 0});
    auto* log = ball->gameObject().addComponent<ContactRecorder>();
    s.steps(100);
    // The hole's floor has its top at -3.5 + 0.5 = -3; add the radius 0.5.
    EXPECT_NEAR(ball->transform().position().y, -2.5f, 0.01f);
    ASSERT_EQ(log->contacts.size(), 1u);
    EXPECT_EQ(log->contacts[0].otherCollider.get(), hole);
}

TEST(PhysicsWorld, WorldCreatedAfterTheObjectsTakesThemIn) {
    testing_support::SceneTestContext ctx(0.02);
    GameObject* floor = ctx.world().createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<engine::BoxCollider>()->setSize({10, 1, 10});
    GameObject* ball = ctx.world().createObject("Ball");
    ball->transform().setPosition({0, 2, 0});
    ball->addComponent<engine::SphereCollider>();
    ball->addComponent<Rigidbody>();
    {
        // Built directly rather than through the host, so the braces decide when it ends: before
        // the objects it took in.
        engine::PhysicsWorld physics(ctx.world());
        EXPECT_EQ(physics.bodyCount(), 1);
        EXPECT_EQ(physics.colliderCount(), 2);
        ctx.frames(100);
        EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    }
    // The world is gone; the objects live on and changing them is harmless.
    ball->getComponent<Rigidbody>()->setVelocity({1, 0, 0});
    ball->setActive(false);
    ctx.frames(2);
    EXPECT_FALSE(ball->getComponent<engine::SphereCollider>()->inWorld());
}

TEST(PhysicsWorld, TriggerCarriedByABodyEntersStaticColliders) {
    PhysicsTestScene s;
    auto* floor = floorBox(s);
    auto* floorLog = floor->gameObject().addComponent<ContactRecorder>();
    Rigidbody* ball = s.ball({0, 3, 0});
    GameObject* sensor = s.world().createObject("Sensor", &ball->gameObject());
    auto* sensorBox = sensor->addComponent<engine::BoxCollider>();
    // Reaches 1 m below the ball's centre, while the ball reaches 0.5, so the sensor enters the
    // floor before the ball lands on it.
    sensorBox->setSize({2, 2, 2});
    sensorBox->setTrigger(true);
    EXPECT_EQ(sensorBox->attachedRigidbody(), ball);
    auto* sensorLog = sensor->addComponent<ContactRecorder>();
    s.steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);  // the trigger holds nothing up
    ASSERT_EQ(sensorLog->triggers.size(), 1u);
    EXPECT_EQ(sensorLog->triggers[0].other.get(), &floor->gameObject());
    // The floor hears of both, the sensor as a trigger and the ball as a contact, without one
    // hiding the other.
    EXPECT_EQ(floorLog->triggers.size(), 1u);
    EXPECT_EQ(floorLog->contacts.size(), 1u);  // and the ball itself landed once
}

TEST(PhysicsWorld, SleepingBodiesWakeWhenTheirSupportMovesOrGoes) {
    PhysicsTestScene s;
    auto* shelf = s.box({0, -0.5f, 0}, {2, 1, 2}, "Shelf");
    auto* low = s.box({4, -0.5f, 0}, {2, 1, 2}, "Low");
    s.box({0, -10.5f, 0}, {30, 1, 30}, "Ground");
    Rigidbody* a = s.ball({0, 0.5f, 0}, 0.5f, 1.0f, "A");
    Rigidbody* b = s.ball({4, 0.5f, 0}, 0.5f, 1.0f, "B");
    s.steps(200);
    // Both must be asleep first, or the wake-up would not be tested.
    ASSERT_TRUE(a->isSleeping());
    ASSERT_TRUE(b->isSleeping());

    shelf->setEnabled(false);                     // taken away
    low->transform().setPosition({4, -2.5f, 0});  // moved by code
    s.steps(100);
    EXPECT_NEAR(a->transform().position().y, -9.5f, 0.01f);
    EXPECT_NEAR(b->transform().position().y, -1.5f, 0.01f);
}

TEST(PhysicsWorld, StaticColliderFollowsEveryMoveOfItsParents) {
    // Unmoved colliders are skipped at each step; a move of any object above one must still
    // reach Bullet, the second and third time as well as the first.
    PhysicsTestScene s;
    GameObject* stand = s.world().createObject("Stand");
    GameObject* platform = s.world().createObject("Platform", stand);
    GameObject* top = s.world().createObject("Top", platform);
    top->addComponent<engine::BoxCollider>()->setSize({2, 1, 2});
    top->transform().setLocalPosition({0, -0.5f, 0});
    Rigidbody* ball = s.ball({0, 0.5f, 0});
    s.steps(200);
    ASSERT_TRUE(ball->isSleeping());
    // Drops 1 and 3 move the platform and drop 2 the stand, 1 m each, so the box is reached
    // through a parent and through a grandparent. The ball follows to -0.5, -1.5 and -2.5.
    for (float drop : {1.0f, 2.0f, 3.0f}) {
        ((static_cast<int>(drop) % 2) ? platform : stand)->transform().translate({0, -1.0f, 0});
        s.steps(100);
        EXPECT_NEAR(ball->transform().position().y, 0.5f - drop, 0.01f) << "after drop " << drop;
    }
    // The stand is at -1 and the platform 2 below it; doubled in y, the box's top lies at -1 + 2 ×
    // (-2) = -5, and the ball rests at -4.5.
    stand->transform().setLocalScale({1, 2, 1});  // everything under the stand twice as far down and tall
    s.steps(100);
    EXPECT_NEAR(ball->transform().position().y, -4.5f, 0.02f);  // the box's top from -3 to -5
}

TEST(PhysicsWorld, NonFiniteInputsToABodyAreRefusedAndTheWorldStaysFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Poke = std::function<void(Rigidbody&)>;
    // Each row gives the name the log message uses for the quantity and a call that passes a bad
    // value. NaN and both infinities occur, and one bad component in a vector is enough.
    const std::pair<const char*, Poke> cases[] = {
        {"the velocity",
         [&](Rigidbody& b) {
             b.setVelocity({nan, 0, 0});
         }},
        {"the angular velocity",
         [&](Rigidbody& b) {
             b.setAngularVelocity({0, inf, 0});
         }},
        {"the force",
         [&](Rigidbody& b) {
             b.addForce({0, 0, -inf}, engine::ForceMode::Impulse);
         }},
        {"the torque",
         [&](Rigidbody& b) {
             b.addTorque({nan, nan, nan}, engine::ForceMode::VelocityChange);
         }},
        {"the position",
         [&](Rigidbody& b) {
             b.setPosition({0, nan, 0});
         }},
        {"the rotation", [&](Rigidbody& b) { b.setRotation(glm::quat(nan, 0, 0, 0)); }},
        {"the mass", [&](Rigidbody& b) { b.setMass(nan); }},
        {"the drag", [&](Rigidbody& b) { b.setDrag(inf); }},
    };
    for (const auto& [what, poke] : cases) {
        // A fresh scene per row, so no row starts from what an earlier one left behind.
        PhysicsTestScene s;
        floorBox(s);
        Rigidbody* ball = s.ball({0, 3, 0}, 0.5f);
        // Not poked itself: it shows whether a bad value spreads to another body through the
        // shared step.
        Rigidbody* other = s.ball({3, 3, 0}, 0.5f, 1.0f, "Other");
        s.steps(1);
        testing_support::LogCapture log;
        poke(*ball);
        EXPECT_TRUE(log.contains(std::string("Rigidbody of Ball: ") + what + " is not finite; ignored")) << what;
        s.steps(150);
        for (Rigidbody* b : {ball, other}) {
            glm::vec3 p = b->transform().position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
            // The refused value leaves the body as it was, so the ball lands and rests like the
            // other one.
            EXPECT_NEAR(p.y, 0.5f, 0.01f) << what << ": it still falls and rests on the floor";
        }
    }
}
