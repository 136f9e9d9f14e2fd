// The object pool: spawning by template, despawning back to the template's pool, reuse of idle
// instances, and objects that die or never came from a pool.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::GameObject;
using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

// Counts its enablings and remembers where it was when last enabled.
class PoolProbe : public engine::Component {
public:
    int enables = 0;
    glm::vec3 enabledAt{0.0f};

protected:
    void onEnable() override {
        ++enables;
        // Read inside the hook, so a pool that switched the object on before placing it would
        // leave the old position here and fail the tests that compare it.
        enabledAt = transform().position();
    }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is one instance shared by the whole process, while SetUp runs again for
        // each test, so the static flag keeps the registration to a single time.
        static bool registered = false;
        if (!registered) {
            engine::TypeRegistry::instance().component<PoolProbe>("PoolProbe");
            registered = true;
        }
        // The child carries a probe too, so a test can tell whether a respawn enables the whole
        // hierarchy or just the root.
        ctx.writeAsset("Fx/Probe.json", R"({"objects":[{"name":"Probe","components":[{"type":"PoolProbe"}],)"
                                        R"("children":[{"name":"Spark","components":[{"type":"PoolProbe"}]}]}]})");
    }
    SceneTestContext ctx;
    engine::World& world() { return ctx.world(); }
    engine::ObjectPool& pool() { return world().pool(); }
};

}  // namespace

TEST_F(ObjectPoolTest, SpawnPlacesAnActiveInstanceUnderItsParentAndItsHooksSeeItInPlace) {
    GameObject* level = world().createObject("Level");
    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject* fx = pool().spawn("Fx/Probe", {1, 2, 3}, glm::quat(1, 0, 0, 0), level);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeInHierarchy());
    EXPECT_EQ(fx->transform().parent(), &level->transform());
    EXPECT_EQ(fx->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(fx->getComponent<PoolProbe>()->enabledAt, glm::vec3(1, 2, 3));
    EXPECT_TRUE(pool().isSpawned(*fx));
    EXPECT_EQ(pool().idleCount("Fx/Probe"), 0);
}

TEST_F(ObjectPoolTest, ADespawnedInstanceIsReusedBySpawnInsteadOfANewOne) {
    GameObject* first = pool().spawn("Fx/Probe", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    // Reuse is judged by id rather than by pointer, since a new object could be allocated at a
    // freed address.
    const engine::ObjectId id = first->id();
    ASSERT_TRUE(pool().despawn(first));
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_FALSE(pool().isSpawned(*first));
    EXPECT_EQ(pool().idleCount("Fx/Probe"), 1);
    EXPECT_FALSE(pool().despawn(first));  // already back: nothing happens twice

    // Counted while the instance lies idle in the pool: an equal count after the next spawn shows
    // that the idle object still belonged to the world and that no other was made.
    const int objects = world().objectCount();
    GameObject* again = pool().spawn("Fx/Probe", {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id(), id);
    EXPECT_EQ(world().objectCount(), objects);
    // One enabling per spawn: the first gave 1, despawning switched the object off, and the second
    // spawn made it 2.
    EXPECT_EQ(again->getComponent<PoolProbe>()->enables, 2);
    EXPECT_EQ(again->getComponent<PoolProbe>()->enabledAt, glm::vec3(5, 0, 0));
    // The child came back on with it.
    EXPECT_EQ(again->transform().child(0)->gameObject().getComponent<PoolProbe>()->enables, 2);
    EXPECT_EQ(pool().madeCount("Fx/Probe"), 1);
}

TEST_F(ObjectPoolTest, IdleInstancesSurviveASceneLoadAndDestroyedOnesAreForgotten) {
    GameObject* a = pool().spawn("Fx/Probe", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = pool().spawn("Fx/Probe", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    pool().despawn(a);
    world().destroy(b);  // someone destroys a spawned instance: its pool lets it go
    // Destruction is completed at the end of the frame, so one frame runs before counting. Two
    // were made and one destroyed, which leaves a made count of 1, and that one is idle.
    ctx.frames(1);
    EXPECT_EQ(pool().madeCount("Fx/Probe"), 1);
    EXPECT_EQ(pool().idleCount("Fx/Probe"), 1);

    ctx.writeAsset("Scene/Empty.json", R"({"objects":[]})");
    world().scenes().load("Empty");
    ctx.frames(2);
    EXPECT_EQ(pool().idleCount("Fx/Probe"), 1);
    EXPECT_NE(pool().spawn("Fx/Probe", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    // Still 1 after the spawn, so it took the idle instance that outlived the scene load.
    EXPECT_EQ(pool().madeCount("Fx/Probe"), 1);
}

TEST_F(ObjectPoolTest, PrewarmMakesIdleInstancesAndBadInputIsRefusedWithALogLine) {
    pool().prewarm("Fx/Probe", 3);
    EXPECT_EQ(pool().idleCount("Fx/Probe"), 3);
    EXPECT_EQ(pool().totalCount(), 3);

    LogCapture log;
    GameObject* stranger = world().createObject("Stranger");
    EXPECT_FALSE(pool().despawn(stranger));
    EXPECT_TRUE(stranger->activeInHierarchy());
    EXPECT_TRUE(log.contains("Stranger was not made by a pool"));
    EXPECT_EQ(pool().spawn("Fx/Missing", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    // Either an error or a line naming the template is enough. One line may count in both terms,
    // hence at least 1 rather than exactly 1.
    EXPECT_GE(log.errors() + log.count("Fx/Missing"), 1);
}
