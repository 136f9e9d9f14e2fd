// Transforms: world and local values, re-parenting, point transforms, Euler angles.

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::SceneTestContext;

namespace {
// The tolerance applies to each component on its own; it is needed because rotations bring small
// rounding errors.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
}  // namespace

TEST(Transform, ChildFollowsParentAndReparentingKeepsTheWorldPose) {
    SceneTestContext ctx;
    auto* parent = ctx.world().createObject("Parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});  // local +z points to world +x
    parent->transform().setLocalScale(glm::vec3(2.0f));
    auto* child = ctx.world().createObject("Child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // (0,0,1) is scaled to (0,0,2), turned to (2,0,0) and moved by (10,0,0): 12 on x. The inverse
    // below undoes these in the opposite order.
    EXPECT_TRUE(near(child->transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(child->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1}));

    child->transform().setParent(nullptr);  // keeps the world pose
    EXPECT_TRUE(near(child->transform().position(), {12, 0, 0}));
    // With no parent left, the scale of 2 it inherited has to become its own.
    EXPECT_TRUE(near(child->transform().lossyScale(), glm::vec3(2.0f)));
    EXPECT_EQ(parent->transform().childCount(), 0);

    child->transform().setParent(&parent->transform(), false);  // keeps the local values instead
    // The same numbers now count in the parent's space, so the child does move in the world.
    EXPECT_TRUE(near(child->transform().localPosition(), {12, 0, 0}));
}

TEST(Transform, WorldValuesFollowEveryChangeAboveAfterBeingRead) {
    // World matrices and rotations are kept between reads: each change above, every time,
    // and each re-parenting must show in the next read.
    SceneTestContext ctx;
    auto* a = ctx.world().createObject("A");
    auto* b = ctx.world().createObject("B", a);
    auto* c = ctx.world().createObject("C", b);
    auto* other = ctx.world().createObject("Other");
    c->transform().setLocalPosition({0, 0, 1});
    for (int i = 1; i <= 3; ++i) {
        a->transform().setPosition({static_cast<float>(i), 0, 0});
        // Reading in each round fills the kept values of C, and the next move of A, two levels up,
        // has to make them stale.
        EXPECT_TRUE(near(c->transform().position(), {static_cast<float>(i), 0, 1})) << i;
        EXPECT_TRUE(near(c->transform().transformPoint({0, 0, 0}), {static_cast<float>(i), 0, 1})) << i;
    }
    b->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(c->transform().forward(), {1, 0, 0}));
    // A stands at x = 3 after the loop; the turn of B swings C's offset from +z to +x: 3 + 1 = 4.
    // Doubling A's scale below makes the offset 2, hence 5.
    EXPECT_TRUE(near(c->transform().position(), {4, 0, 0}));
    EXPECT_TRUE(near(c->transform().inverseTransformPoint({4, 0, 0}), {0, 0, 0}));
    a->transform().setLocalScale(glm::vec3(2.0f));
    EXPECT_TRUE(near(c->transform().position(), {5, 0, 0}));
    EXPECT_TRUE(near(c->transform().inverseTransformPoint({5, 0, 0}), {0, 0, 0}));

    other->transform().setPosition({0, 10, 0});
    c->transform().setParent(&other->transform(), false);
    // The local (0,0,1) is kept under the new parent, and B's turn no longer applies, so forward
    // is +z again.
    EXPECT_TRUE(near(c->transform().position(), {0, 10, 1}));
    EXPECT_TRUE(near(c->transform().forward(), {0, 0, 1}));
    other->transform().setPosition({0, 20, 0});
    EXPECT_TRUE(near(c->transform().position(), {0, 20, 1}));
    c->transform().setParent(nullptr, false);
    EXPECT_TRUE(near(c->transform().position(), {0, 0, 1}));
}

TEST(Transform, ParentingUnderADescendantIsRefused) {
    testing_support::LogCapture log;
    SceneTestContext ctx;
    auto* a = ctx.world().createObject("A");
    auto* b = ctx.world().createObject("B", a);
    a->transform().setParent(&b->transform());
    // B is already under A, so the change would close a loop that no walk up to the root could
    // leave. Both links stay as they were.
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(log.contains("descendant"));
}

TEST(Transform, SiblingOrderAndFindByPath) {
    SceneTestContext ctx;
    auto* root = ctx.world().createObject("Root");
    auto* a = ctx.world().createObject("A", root);
    auto* b = ctx.world().createObject("B", root);
    ctx.world().createObject("C", b);
    b->transform().setSiblingIndex(0);
    EXPECT_EQ(root->transform().child(0), &b->transform());
    // Moving B to the front pushes A from 0 to 1.
    EXPECT_EQ(a->transform().siblingIndex(), 1);
    EXPECT_NE(root->transform().find("B/C"), nullptr);
    EXPECT_EQ(root->transform().find("A/C"), nullptr);
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(30, 0, 0), glm::vec3(0, 45, 0), glm::vec3(10, 20, 30), glm::vec3(350, 100, 5)}) {
        glm::vec3 back = engine::quatToEuler(engine::eulerToQuat(e));
        // Different angles can describe one rotation, such as 350 and -10 degrees, so a turned
        // vector is compared, not the numbers.
        EXPECT_TRUE(
            near(engine::eulerToQuat(back) * glm::vec3(1, 2, 3), engine::eulerToQuat(e) * glm::vec3(1, 2, 3), 1e-3f));
    }
    EXPECT_NEAR(engine::quatToEuler(engine::eulerToQuat({20, 0, 0})).x, 20.0f, 1e-3f);
    // Yaw turns about the world's up axis even when pitched.
    glm::quat q = engine::eulerToQuat({30, 90, 0});
    // Pitch first tilts forward to a z of cos 30 = 0.866, which the yaw then turns to +x. In the
    // other order x would be 1.
    EXPECT_NEAR((q * glm::vec3(0, 0, 1)).x, std::cos(glm::radians(30.0f)), 1e-4f);
}
