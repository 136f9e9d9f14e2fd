// What a frame draws and in which order, built headless from real scene objects.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/SceneTestContext.h"

namespace {

using engine::GameObject;

// A scene with one camera left at its default place, from which the tests expect to see along
// positive z. The context is declared first, so the world exists when the constructor creates the
// camera in it.
struct Fixture {
    testing_support::SceneTestContext ctx;
    engine::Camera* camera = nullptr;

    Fixture() {
        GameObject* cam = ctx.world().createObject("Camera");
        camera = cam->addComponent<engine::Camera>();
    }
    GameObject* mesh(const char* name, glm::vec3 pos, glm::vec3 scale, bool transparent = false,
                     const char* meshName = "Box") {
        GameObject* o = ctx.world().createObject(name);
        o->transform().setPosition(pos);
        o->transform().setLocalScale(scale);
        o->addComponent<engine::MeshFilter>()->mesh = engine::Mesh::builtin(meshName);
        // A new material for each object keeps the transparent flag from spreading to the others.
        // The flag decides which of the queue's two lists the object lands in.
        auto m = std::make_shared<engine::Material>();
        m->transparent = transparent;
        o->addComponent<engine::MeshRenderer>()->setSharedMaterial(m);
        return o;
    }
};

TEST(RenderQueue, TransparentThingsAreDrawnFromTheFarthestToTheNearest) {
    Fixture f;
    // Created in the order 3, 30, 10, 20, so neither creation order nor its reverse would pass for
    // sorting by distance.
    f.mesh("near", {0, 0, 3}, glm::vec3(1), true);
    f.mesh("far", {0, 0, 30}, glm::vec3(1), true);
    f.mesh("middle", {0, 0, 10}, glm::vec3(1), true);
    GameObject* sprite = f.ctx.world().createObject("sprite");
    sprite->transform().setPosition({0, 0, 20});
    // The sprite is given no material here and still has to be sorted in among the transparent
    // meshes.
    sprite->addComponent<engine::SpriteRenderer>();
    f.mesh("solid", {0, 0, 5}, glm::vec3(1), false);

    engine::RenderQueue q;
    // collect() gathers what the world has to draw; sortFor() then picks and orders it for one
    // camera. The lists are read only after both.
    q.collect(f.ctx.world());
    q.sortFor(*f.camera);
    std::vector<std::string> order;
    for (const auto& item : q.transparent())
        order.push_back(item.drawable->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"far", "sprite", "middle", "near"}));
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].drawable->gameObject().name(), "solid");

    // Turned round, the camera sees the same things in the opposite order.
    f.camera->transform().setPosition({0, 0, 40});
    // From z 40, looking back, the distances are 37 for near, 30 for middle, 20 for sprite and 10
    // for far. The second sortFor() works on what was collected before, so several cameras can
    // share one collect().
    f.camera->transform().setEulerAngles({0, 180, 0});
    q.sortFor(*f.camera);
    order.clear();
    for (const auto& item : q.transparent())
        order.push_back(item.drawable->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"near", "middle", "sprite", "far"}));
}

TEST(RenderQueue, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    Fixture f;
    f.mesh("hidden", {0, 0, 5}, glm::vec3(1))->setActive(false);
    f.mesh("off", {0, 0, 5}, glm::vec3(1))->getComponent<engine::MeshRenderer>()->setEnabled(false);
    GameObject* parent = f.ctx.world().createObject("parent");
    // The child stays active itself and has its renderer on; only its parent is switched off, and
    // that alone must hide it.
    f.mesh("child", {0, 0, 5}, glm::vec3(1))->transform().setParent(&parent->transform());
    parent->setActive(false);
    f.mesh("shown", {0, 0, 5}, glm::vec3(1));
    engine::RenderQueue q;
    q.collect(f.ctx.world());
    q.sortFor(*f.camera);
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].drawable->gameObject().name(), "shown");
}

TEST(RenderQueue, MeshesOutsideTheViewAreLeftOut) {
    Fixture f;
    f.camera->farClip = 100.0f;
    f.mesh("ahead", {0, 0, 10}, glm::vec3(1));
    f.mesh("behind", {0, 0, -10}, glm::vec3(1));
    f.mesh("too far", {0, 0, 120}, glm::vec3(1));
    f.mesh("far left", {-40, 0, 10}, glm::vec3(1));
    // The centre is at z 60 and the length is 200, so it reaches from -40 to 160, past the camera
    // and past the far clip of 100. Judging by corners alone could wrongly drop it.
    f.mesh("long road", {0, -1, 60}, {4, 1, 200});  // starts behind the camera, runs into view
    // One unit wide around -3.6, it spans -4.1 to -3.1, so a strip of it lies inside the view
    // although its centre does not.
    f.mesh("edge", {-3.6f, 0, 10}, glm::vec3(1));   // the view is ±3.25 wide there: partly in
    engine::RenderQueue q;
    q.collect(f.ctx.world());
    q.sortFor(*f.camera);
    std::vector<std::string> drawn;
    for (const auto& item : q.opaque())
        drawn.push_back(item.drawable->gameObject().name());
    // Only which meshes are drawn matters here, so the names are sorted to keep the test free of
    // the order of opaque items.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"ahead", "edge", "long road"}));
    // Left out are "behind", "too far" and "far left".
    EXPECT_EQ(q.culled(), 3);
}

TEST(RenderQueue, DistantBallsAreDrawnWithTheCoarseSphere) {
    Fixture f;
    f.mesh("near", {0, 0, 5}, glm::vec3(1), false, "Sphere");
    f.mesh("far", {0, 0, 150}, glm::vec3(1), false, "Sphere");
    // At the same distance as the far ball, the box must keep its ordinary mesh.
    f.mesh("box", {0, 0, 150}, glm::vec3(1), false, "Box");
    engine::RenderQueue q;
    q.collect(f.ctx.world());
    q.sortFor(*f.camera);
    auto ball = engine::Mesh::builtin("Sphere");
    ASSERT_TRUE(ball->lowDetail());
    EXPECT_LT(ball->lowDetail()->triangleCount(), ball->triangleCount() / 3);
    ASSERT_EQ(q.opaque().size(), 3u);
    for (const auto& item : q.opaque()) {
        const std::string& name = item.drawable->gameObject().name();
        // Meshes are compared by address: the near ball keeps the full sphere and the far one gets
        // the very object that lowDetail() returns.
        const engine::Mesh* expected = name == "near"  ? ball.get()
                                       : name == "far" ? ball->lowDetail().get()
                                                       : engine::Mesh::builtin("Box").get();
        EXPECT_EQ(item.mesh, expected) << name;
    }
}

TEST(RenderQueue, ABlobShadowFallsOnTheHighestSurfaceBelowAndFadesWithHeight) {
    Fixture f;
    f.mesh("road", {0, -0.5f, 0}, {4, 1, 10});  // top at y = 0
    f.mesh("step", {3, 0.5f, 0}, {2, 1, 2});    // top at y = 1, beside the road
    GameObject* ball = f.mesh("ball", {0, 0.5f, 0}, glm::vec3(1), false, "Sphere");
    auto* shadow = ball->addComponent<engine::BlobShadow>();
    shadow->radius = 0.5f;
    shadow->opacity = 0.4f;
    shadow->fadeHeight = 4.0f;

    engine::RenderQueue q;
    q.collect(f.ctx.world());
    ASSERT_EQ(q.shadows().size(), 1u);  // not on the ball itself
    EXPECT_FLOAT_EQ(q.shadows()[0].position.y, 0.0f);
    EXPECT_FLOAT_EQ(q.shadows()[0].opacity, 0.4f);

    ball->transform().setPosition({3, 3.5f, 0});  // 2 above the step's top (ball bottom at 3)
    // Shadows are worked out in collect(), so a moved ball needs a new collect() but no sortFor().
    // The new result replaces the old one, as the count of one shows.
    q.collect(f.ctx.world());
    ASSERT_EQ(q.shadows().size(), 1u);
    EXPECT_FLOAT_EQ(q.shadows()[0].position.y, 1.0f);
    // The ball's bottom is 2 above the step and the fade height is 4, so half of the opacity is
    // left: 0.4 * (1 - 2/4) = 0.2.
    EXPECT_NEAR(q.shadows()[0].opacity, 0.2f, 1e-5f);
    EXPECT_GT(q.shadows()[0].radius, 0.5f);

    // The road ends at x 2 and the step at x 4, so at x 10 there is no surface below.
    ball->transform().setPosition({10, 0.5f, 0});  // over the water: nothing receives it
    q.collect(f.ctx.world());
    EXPECT_TRUE(q.shadows().empty());
}

}  // namespace
