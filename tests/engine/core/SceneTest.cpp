// Scenes: load as the only scene, on top, unload, survivors and notices.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::GameObject;
using engine::ObjectRef;
using engine::SceneLoadMode;
using testing_support::SceneTestContext;

namespace {
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Main has two roots, which a scene may have although a template may not; Canvas/Hall
        // gives a path to look up.
        ctx.writeAsset("Scene/Main.json",
                       R"({"objects":[{"name":"Camera"},{"name":"Canvas","children":[{"name":"Hall"}]}]})");
        ctx.writeAsset("Scene/Reward.json", R"({"objects":[{"name":"RewardRoot"}]})");
    }
    SceneTestContext ctx;
};
}  // namespace

TEST_F(SceneTest, SingleLoadReplacesEverythingButSurvivors) {
    engine::World& w = ctx.world();
    GameObject* keeper = w.createObject("Keeper");
    GameObject* child = w.createObject("KeeperChild", keeper);
    w.surviveSceneLoads(child);  // the root is kept, with a warning
    // Kept as a reference, since a plain pointer could not be asked after the load whether its
    // object still exists.
    ObjectRef loose = w.createObject("Loose");

    std::vector<std::string> notices;
    w.scenes().addLoadedListener([&](engine::Scene& s, SceneLoadMode m) {
        notices.push_back("loaded " + s.name + (m == SceneLoadMode::Single ? " single" : " additive"));
    });
    w.scenes().addUnloadedListener([&](engine::Scene& s) { notices.push_back("unloaded " + s.name); });

    ASSERT_NE(w.scenes().load("Main"), nullptr);
    EXPECT_NE(w.find("Canvas/Hall"), nullptr);
    // The frame gives removed objects time to go before the checks.
    ctx.frames(1);
    EXPECT_FALSE(loose.alive());
    EXPECT_EQ(w.find("Keeper/KeeperChild"), child);

    ASSERT_NE(w.scenes().load("Reward", SceneLoadMode::Additive), nullptr);
    EXPECT_NE(w.find("Camera"), nullptr);
    EXPECT_NE(w.find("RewardRoot"), nullptr);
    EXPECT_EQ(w.scenes().active()->name, "Reward");

    EXPECT_TRUE(w.scenes().unload("Reward"));
    // The second unload finds no such scene: it returns false and adds no notice to the list
    // below.
    EXPECT_FALSE(w.scenes().unload("Reward"));
    ctx.frames(1);
    EXPECT_EQ(w.find("RewardRoot"), nullptr);
    EXPECT_NE(w.find("Camera"), nullptr);
    // A single load announces the old scene's unloading before the new one's loading; "Untitled"
    // is the scene the world began with. The additive load unloads nothing.
    EXPECT_EQ(notices, (std::vector<std::string>{"unloaded Untitled", "loaded Main single", "loaded Reward additive",
                                                 "unloaded Reward"}));
}

TEST_F(SceneTest, AMissingSceneChangesNothing) {
    testing_support::LogCapture log;
    engine::World& w = ctx.world();
    ASSERT_NE(w.scenes().load("Main"), nullptr);
    // The mode is single by default, so Main would have been replaced; the failure has to be found
    // before anything is unloaded.
    EXPECT_EQ(w.scenes().load("Nowhere"), nullptr);
    ctx.frames(1);
    EXPECT_NE(w.find("Camera"), nullptr);
    EXPECT_TRUE(log.contains("scene not loaded: Nowhere"));
}
