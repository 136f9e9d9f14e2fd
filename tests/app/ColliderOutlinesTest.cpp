// The developer menu's collider outlines: the lines handed to the renderer lie on the colliders'
// world shapes (scale, centre and position applied), triggers have their own colour, and what is
// switched off draws nothing.

#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "app/ColliderOutlines.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/NullRenderer.h"
#include "tests/support/SceneTestContext.h"

using testing_support::SceneTestContext;

namespace {

std::tuple<float, float, float> key(const glm::vec3& p) { return {p.x, p.y, p.z}; }

}  // namespace

TEST(ColliderOutlines, ABoxIsItsTwelveEdgesInTheWorldAndASphereTriggerThreeCircles) {
    SceneTestContext ctx;
    engine::NullRenderer renderer(ctx.world());
    engine::GameObject* road = ctx.world().createObject("Road");
    road->transform().setLocalPosition({1, 2, 3});
    road->transform().setLocalScale({2, 1, 1});
    auto* box = road->addComponent<engine::BoxCollider>();
    box->setSize({1, 1, 1});
    box->setCenter({0, 0.5f, 0});

    app::drawColliderOutlines(ctx.world(), renderer);
    ASSERT_EQ(renderer.worldLines().size(), 12u);
    // Every corner of the box from (0, 2, 2.5) to (2, 3, 3.5) ends three edges; each edge runs
    // along one axis.
    std::map<std::tuple<float, float, float>, int> ends;
    for (const auto& l : renderer.worldLines()) {
        ++ends[key(l.from)];
        ++ends[key(l.to)];
        glm::vec3 d = glm::abs(l.to - l.from);
        EXPECT_EQ((d.x > 0) + (d.y > 0) + (d.z > 0), 1);
    }
    ASSERT_EQ(ends.size(), 8u);
    for (const auto& [corner, count] : ends) {
        auto [x, y, z] = corner;
        EXPECT_TRUE((x == 0 || x == 2) && (y == 2 || y == 3) && (z == 2.5f || z == 3.5f)) << x << " " << y << " " << z;
        EXPECT_EQ(count, 3);
    }
    const engine::Color solid = renderer.worldLines()[0].color;

    // A trigger sphere of radius 0.5 on an object scaled by 2: circles of radius 1 round its centre.
    engine::GameObject* goal = ctx.world().createObject("Goal");
    goal->transform().setLocalPosition({0, 0, 10});
    goal->transform().setLocalScale({2, 2, 2});
    auto* sphere = goal->addComponent<engine::SphereCollider>();
    sphere->setRadius(0.5f);
    sphere->setTrigger(true);
    engine::NullRenderer second(ctx.world());
    box->setEnabled(false);  // switched off: not drawn
    app::drawColliderOutlines(ctx.world(), second);
    ASSERT_FALSE(second.worldLines().empty());
    for (const auto& l : second.worldLines()) {
        EXPECT_NEAR(glm::length(l.from - glm::vec3(0, 0, 10)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(l.to - glm::vec3(0, 0, 10)), 1.0f, 1e-5f);
        EXPECT_FALSE(l.color == solid);
    }

    // An inactive object draws nothing either.
    goal->setActive(false);
    engine::NullRenderer third(ctx.world());
    app::drawColliderOutlines(ctx.world(), third);
    EXPECT_TRUE(third.worldLines().empty());
}
