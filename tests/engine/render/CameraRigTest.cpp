// The camera rig: virtual cameras following with damping, priority hand-over with a blend,
// activation, look directions, impulse shakes, and the template names of the components.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraImpulseListener.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/CameraRigSystem.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/SceneTestContext.h"

using engine::CameraBrain;
using engine::GameObject;
using engine::VirtualCamera;
using testing_support::SceneTestContext;

namespace {

// Checks each axis on its own, so a failure shows which one is off. The tolerance is an absolute
// distance per axis, not a relative one.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Holds one world with a rig, a camera driven by a brain, and a pointer object to follow. Tests
// add virtual cameras, advance frames and then read the camera object's transform, since changes
// to priorities, targets or activation show up there only after a frame. The member order matters:
// ctx has to exist before the rig and the objects that are built from its world, and it is
// destroyed after the rig.
class CameraRigTest : public ::testing::Test {
protected:
    // Each frame lasts 0.1 s, so ten frames make one second; the blend, damping and impulse
    // numbers below depend on it.
    SceneTestContext ctx{0.1};
    engine::CameraRigSystem rig{ctx.world()};
    GameObject* cameraObject = ctx.world().createObject("GameCamera");
    CameraBrain* brain = cameraObject->addComponent<CameraBrain>();
    GameObject* pointer = ctx.world().createObject("CameraPointer");

    /// A virtual camera that follows the pointer with no damping.
    VirtualCamera* follower(const char* name, int priority, const glm::vec3& offset) {
        VirtualCamera* c = ctx.world().createObject(name)->addComponent<VirtualCamera>();
        c->priority = priority;
        c->follow = pointer;
        c->bodyOffset = offset;
        c->xDamping = c->yDamping = c->zDamping = 0.0f;
        return c;
    }
    /// A virtual camera that stays where its object is.
    VirtualCamera* fixed(const char* name, int priority, const glm::vec3& position) {
        // No follow target is set, so the pose comes from this object's own transform. The
        // position is set before the component is added, so the camera is in place from its first
        // frame.
        GameObject* o = ctx.world().createObject(name);
        o->transform().setPosition(position);
        VirtualCamera* c = o->addComponent<VirtualCamera>();
        c->priority = priority;
        return c;
    }
    glm::vec3 cameraPosition() const { return cameraObject->transform().position(); }
};

}  // namespace

// The usage example: a run camera behind and above its target, looking down a little.
TEST_F(CameraRigTest, HelloRig) {
    VirtualCamera* run = follower("CMDefault", 10, {0, 5, -10});
    // The pitch belongs to the virtual camera's own object. It reaches the real camera's rotation
    // but does not tilt the follow offset, which is why the position below is still exactly (0, 5,
    // -10).
    run->gameObject().transform().setEulerAngles({20, 0, 0});
    ctx.frames(1);
    expectNear(cameraPosition(), {0, 5, -10});
    pointer->transform().setPosition({1, 0, 30});
    ctx.frames(1);
    expectNear(cameraPosition(), {1, 5, 20});  // damping 0: exactly there at once
    EXPECT_NEAR(cameraObject->transform().eulerAngles().x, 20.0f, 1e-3f);
    EXPECT_EQ(brain->liveCamera(), run);
}

TEST_F(CameraRigTest, DampingLeavesOnePercentOfTheGapAfterItsSecondsOnEachAxisAlone) {
    // The two frame lengths must give the same result, which holds only if the damping is
    // exponential in time: the share of the gap left is 0.01^(t / damping). For x that is 0.01^1
    // of 10, leaving 0.1; for z it is 0.01^0.5 = 0.1 of 10, leaving 1.
    for (double frame : {0.1, 0.02}) {
        SceneTestContext local(frame);
        engine::CameraRigSystem localRig(local.world());
        GameObject* cam = local.world().createObject("Camera");
        cam->addComponent<CameraBrain>();
        GameObject* target = local.world().createObject("Target");
        VirtualCamera* v = local.world().createObject("V")->addComponent<VirtualCamera>();
        v->follow = target;
        v->bodyOffset = glm::vec3(0.0f);
        v->xDamping = 1.0f;
        v->yDamping = 0.0f;
        v->zDamping = 2.0f;
        // This frame makes the camera live at the target's first position. Without it the camera
        // would start at the moved target and there would be no gap to damp.
        local.frames(1);
        target->transform().setPosition({10, 10, 10});
        local.seconds(1.0);
        glm::vec3 p = cam->transform().position();
        EXPECT_NEAR(p.x, 9.9f, 1e-3f) << "frame " << frame;  // 1 % of the gap left after 1 s
        EXPECT_FLOAT_EQ(p.y, 10.0f);                         // no damping: snapped
        EXPECT_NEAR(p.z, 9.0f, 1e-3f);                       // 10 % left after half its damping time
    }
}

TEST_F(CameraRigTest, HigherPriorityTakesOverWithAnEasedBlend) {
    VirtualCamera* a = fixed("A", 10, {0, 0, 0});
    // B is enabled later but has the lower priority, so A must win: enabling order counts only
    // between equals.
    VirtualCamera* b = fixed("B", 5, {10, 0, 0});
    b->fieldOfView = 40.0f;
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), a);
    b->priority = 20;
    ctx.frames(1);  // the hand-over frame shows where the camera was
    EXPECT_EQ(brain->liveCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    expectNear(cameraPosition(), {0, 0, 0});
    ctx.frames(3);  // 0.3 of 0.5 s: ease in and out at 0.6 = (1 − cos 0.6π) / 2
    // k is about 0.655, which puts the camera near x = 6.55 and the field of view near 46.9. The
    // 60 is A's field of view, left at its default, and it blends with the same k as the position.
    float k = (1.0f - std::cos(0.6f * 3.14159265f)) / 2.0f;
    expectNear(cameraPosition(), {10.0f * k, 0, 0});
    EXPECT_NEAR(brain->fieldOfView(), 60.0f - 20.0f * k, 1e-3f);
    // These two frames bring the blend to its full 0.5 s, where it has to end exactly on B and
    // stop reporting itself as blending.
    ctx.frames(2);
    expectNear(cameraPosition(), {10, 0, 0});
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 40.0f);
}

TEST_F(CameraRigTest, ABlendTimeOfZeroCuts) {
    brain->blendSeconds = 0.0f;
    fixed("A", 10, {0, 0, 0});
    VirtualCamera* b = fixed("B", 5, {10, 0, 0});
    ctx.frames(1);
    b->priority = 20;
    ctx.frames(1);
    // With no blend the hand-over frame already shows B, while an eased blend would still show A's
    // position on this frame.
    expectNear(cameraPosition(), {10, 0, 0});
}

TEST_F(CameraRigTest, AnInactiveVirtualCameraDrivesNothing) {
    brain->blendSeconds = 0.0f;
    VirtualCamera* run = fixed("CMDefault", 10, {0, 0, 0});
    VirtualCamera* water = fixed("CMFallDead", 20, {0, -5, 0});
    // Switched off before the first frame, so its higher priority of 20 never gets to count.
    water->gameObject().setActive(false);
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), run);
    water->gameObject().setActive(true);
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), water);
    // Here only the component is disabled and its object stays active; either switch must take the
    // camera out of the running.
    water->setEnabled(false);
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), run);
    run->gameObject().setActive(false);
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), nullptr);
    expectNear(cameraPosition(), {0, 0, 0});  // stays where it was
}

TEST_F(CameraRigTest, EqualPrioritiesGoToTheCameraEnabledLast) {
    VirtualCamera* first = fixed("First", 10, {0, 0, 0});
    VirtualCamera* second = fixed("Second", 10, {1, 0, 0});
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), second);
    // Switching off and on with no frame between makes First the most recently enabled, although
    // Second was created later.
    first->setEnabled(false);
    first->setEnabled(true);
    ctx.frames(1);
    EXPECT_EQ(brain->liveCamera(), first);
}

TEST_F(CameraRigTest, ACameraThatBecomesLiveStartsAtItsTargetWithoutGliding) {
    VirtualCamera* v = follower("V", 10, {0, 0, -10});
    v->xDamping = v->yDamping = v->zDamping = 1.0f;
    ctx.frames(1);
    // The camera is off and on again within one frame, so the fresh start has to come from the
    // activation itself. Gliding with 1 s damping would cover only about 37 % of the 100 units in
    // this 0.1 s frame, ending near z = 27 instead of 90.
    v->gameObject().setActive(false);
    pointer->transform().setPosition({0, 0, 100});
    v->gameObject().setActive(true);
    ctx.frames(1);
    expectNear(v->statePosition(), {0, 0, 90});
}

TEST_F(CameraRigTest, ALostTargetLeavesTheCameraWhereItWas) {
    follower("V", 10, {0, 0, -10});
    pointer->transform().setPosition({5, 0, 50});
    ctx.frames(1);
    ctx.world().destroy(pointer);
    // The follow target is gone, yet the camera must hold 50 − 10 = 40 on z; several frames are
    // run to show that it does not drift afterwards.
    ctx.frames(3);
    expectNear(cameraPosition(), {5, 0, 40});
}

TEST_F(CameraRigTest, TheOffsetTurnsWithTheTargetsHeading) {
    VirtualCamera* v = follower("V", 10, {0, 2, -10});
    pointer->transform().setEulerAngles({0, 90, 0});  // facing +x
    ctx.frames(1);
    // A yaw of 90° turns the offset's 10 units behind the target from -z to -x, while its height
    // of 2 is untouched.
    expectNear(cameraPosition(), {-10, 2, 0});
    expectNear(cameraObject->transform().forward(), {1, 0, 0});
    v->yawDamping = 1.0f;
    pointer->transform().setEulerAngles({0, 180, 0});
    ctx.frames(10);  // one second: 1 % of the 90° turn left
    EXPECT_NEAR(engine::quatToEuler(v->stateRotation()).y, 180.0f - 0.9f, 1e-2f);
}

TEST_F(CameraRigTest, LookAtAndLookDirection) {
    VirtualCamera* v = fixed("V", 10, {0, 10, 0});
    GameObject* ball = ctx.world().createObject("Ball");
    ball->transform().setPosition({0, 0, 10});
    v->lookAt = ball;
    ctx.frames(1);
    expectNear(cameraObject->transform().forward(), glm::normalize(glm::vec3(0, -1, 1)));
    // Clearing lookAt leaves lookDirection as the only aim, so the result does not depend on which
    // of the two would win.
    v->lookAt.reset();
    v->lookDirection = {1, 0, 0};
    ctx.frames(1);
    expectNear(cameraObject->transform().forward(), {1, 0, 0});
    expectNear(cameraObject->transform().up(), {0, 1, 0});
}

TEST_F(CameraRigTest, ImpulsesShakeTheDrivingCameraAndDieAway) {
    brain->blendSeconds = 0.0f;
    cameraObject->addComponent<engine::CameraImpulseListener>();
    fixed("V", 10, {0, 0, 0});
    auto* source = ctx.world().createObject("CMImpulseSource")->addComponent<engine::CameraImpulseSource>();
    // The camera goes live at rest first, so the next frame's movement can come only from the
    // impulse.
    ctx.frames(1);
    source->emit({0, 3, 0}, {0, 0, 0});
    ctx.frames(1);
    // 0.1 s in: 3 × 0.1 × sin(2π · 12 · 0.1) × (1 − 0.1 / 0.5)²
    float expected = 0.3f * std::sin(2.0f * 3.14159265f * 1.2f) * 0.64f;
    expectNear(cameraPosition(), {0, expected, 0});
    // The shake is added on top of the pose the brain keeps, so the unshaken position must stay at
    // the origin while the camera moves by about 0.18.
    expectNear(brain->unshakenPosition(), {0, 0, 0});
    EXPECT_EQ(rig.runningImpulses(), 1);
    // The impulse is now 0.6 s old, past its 0.5 s length, so it must be dropped from the running
    // count as well as fade out.
    ctx.frames(5);
    expectNear(cameraPosition(), {0, 0, 0});
    EXPECT_EQ(rig.runningImpulses(), 0);

    source->emit({0, 3, 0}, {0, 0, 5000});  // beyond its reach
    // The first impulse moved the camera at this same age, so a zero here is due to distance and
    // not to timing.
    ctx.frames(1);
    expectNear(cameraPosition(), {0, 0, 0});
}

TEST_F(CameraRigTest, ARigMadeAfterTheCamerasStillFindsThem) {
    SceneTestContext local(0.1);
    GameObject* cam = local.world().createObject("Camera");
    cam->addComponent<CameraBrain>();
    GameObject* v = local.world().createObject("V");
    v->transform().setPosition({3, 0, 0});
    v->addComponent<VirtualCamera>();
    // Built last on purpose: the rig has to pick up a brain and a virtual camera that already
    // exist, not just those added after it.
    engine::CameraRigSystem late(local.world());
    local.frames(1);
    expectNear(cam->transform().position(), {3, 0, 0});
}

TEST_F(CameraRigTest, TemplatesSetTheRigsFields) {
    // The type names must be registered before instantiate, which has to turn the strings in the
    // JSON into components.
    engine::registerCameraRigTypes();
    ctx.writeAsset("Rig.json", R"({"objects":[{"name":"Rig","children":[
        {"id":"pointer","name":"CameraPointer","position":[0,0,5]},
        {"name":"CMDefault","components":[{"type":"VirtualCamera","fields":{
            "priority":7,"follow":{"ref":"pointer"},"bodyOffset":[0,4,-8],
            "xDamping":0,"yDamping":0,"zDamping":0,"yawDamping":0.5,"fieldOfView":50}}]},
        {"name":"Shaker","components":[{"type":"CameraImpulseSource","fields":{"amplitudeGain":0.2,"duration":1}}]}]}]})");
    GameObject* root = ctx.world().instantiate("Rig");
    ASSERT_NE(root, nullptr);
    auto* v = root->getComponentInChildren<VirtualCamera>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->priority, 7);
    // The reference goes by the template's id, not by object name. The fixture has its own
    // CameraPointer at the origin, so the search starts from the new root to get the right one.
    EXPECT_EQ(v->follow.get(), root->transform().find("CameraPointer")->gameObject().ref().get());
    EXPECT_FLOAT_EQ(v->yawDamping, 0.5f);
    EXPECT_FLOAT_EQ(root->getComponentInChildren<engine::CameraImpulseSource>()->amplitudeGain, 0.2f);
    ctx.frames(1);
    // The template's pointer at z = 5 plus the offset (0, 4, -8) gives (0, 4, -3); following the
    // fixture's pointer would give z = -8.
    expectNear(cameraPosition(), {0, 4, -3});
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 50.0f);
}
