// Scenes: load as the only scene, on top, unload, survivors and notices.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/engine/core/HookRecorder.h"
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
        ctx.writeAsset("Scene/Main.json",
                       R"({"objects":[{"name":"Camera"},{"name":"Canvas","children":[{"name":"Hall"}]}]})");
        ctx.writeAsset("Scene/Reward.json", R"({"objects":[{"name":"RewardRoot"}]})");
    }
    // Before the world: hook recorders still write into it while the world goes down.
    std::vector<std::string> journal;
    SceneTestContext ctx;
};
}  // namespace

TEST_F(SceneTest, SingleLoadReplacesEverythingButSurvivors) {
    engine::World& w = ctx.world();
    GameObject* keeper = w.createObject("Keeper");
    GameObject* child = w.createObject("KeeperChild", keeper);
    w.surviveSceneLoads(child);  // the root is kept, with a warning
    ObjectRef loose = w.createObject("Loose");

    std::vector<std::string> notices;
    w.scenes().addLoadedListener([&](engine::Scene& s, SceneLoadMode m) {
        notices.push_back("loaded " + s.name + (m == SceneLoadMode::Single ? " single" : " additive"));
    });
    w.scenes().addUnloadedListener([&](engine::Scene& s) { notices.push_back("unloaded " + s.name); });

    ASSERT_NE(w.scenes().load("Main"), nullptr);
    EXPECT_NE(w.find("Canvas/Hall"), nullptr);
    ctx.frames(1);
    EXPECT_FALSE(loose.alive());
    EXPECT_EQ(w.find("Keeper/KeeperChild"), child);

    ASSERT_NE(w.scenes().load("Reward", SceneLoadMode::Additive), nullptr);
    EXPECT_NE(w.find("Camera"), nullptr);
    EXPECT_NE(w.find("RewardRoot"), nullptr);
    EXPECT_EQ(w.scenes().active()->name, "Main");  // a scene on top leaves the active scene alone

    EXPECT_TRUE(w.scenes().unload("Reward"));
    EXPECT_FALSE(w.scenes().unload("Reward"));
    ctx.frames(1);
    EXPECT_EQ(w.find("RewardRoot"), nullptr);
    EXPECT_NE(w.find("Camera"), nullptr);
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

// The lifetimes of a scene on top of the main scene: everything of the reward scene goes at its
// unloading (with its destruction hooks), everything of the main scene stays,
// also what the main scene's code made while the reward was open.
TEST_F(SceneTest, AnUnloadedSceneOnTopTakesOnlyItsOwnObjects) {
    engine::World& w = ctx.world();
    ASSERT_NE(w.scenes().load("Main"), nullptr);
    ctx.frames(1);
    w.find("Camera")->addComponent<testing_support::HookRecorder>(&journal, "main");

    ASSERT_NE(w.scenes().load("Reward", SceneLoadMode::Additive), nullptr);
    GameObject* rewardRoot = w.find("RewardRoot");
    ASSERT_NE(rewardRoot, nullptr);
    rewardRoot->addComponent<testing_support::HookRecorder>(&journal, "reward");
    ObjectRef rewardChild = w.createObject("RewardChild", rewardRoot);
    ObjectRef madeMeanwhile = w.createObject("MadeWhileRewardOpen");  // a root, as level code makes one
    ObjectRef underHall = w.createObject("UnderHall", w.find("Canvas/Hall"));
    ObjectRef movedToMain = w.createObject("MovedToMain", rewardRoot);
    movedToMain->transform().setParent(&w.find("Canvas")->transform(), false);
    ObjectRef movedToReward = w.createObject("MovedToReward", w.find("Canvas"));
    movedToReward->transform().setParent(&rewardRoot->transform(), false);
    ctx.frames(1);
    journal.clear();

    ASSERT_TRUE(w.scenes().unload("Reward"));
    EXPECT_EQ(w.find("RewardRoot"), nullptr) << "an unloaded scene leaves the look-ups at once";
    EXPECT_TRUE(rewardChild.alive()) << "destruction waits for the end of the frame";
    ctx.frames(1);
    EXPECT_FALSE(rewardChild.alive());
    EXPECT_FALSE(movedToReward.alive());
    EXPECT_TRUE(madeMeanwhile.alive());
    EXPECT_TRUE(underHall.alive());
    EXPECT_TRUE(movedToMain.alive());
    EXPECT_NE(w.find("Canvas/Hall"), nullptr);
    EXPECT_EQ(w.scenes().active()->name, "Main");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "reward.destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "main.destroy"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "main.update"), 1);

    // Opened again, it is a fresh copy.
    ASSERT_NE(w.scenes().load("Reward", SceneLoadMode::Additive), nullptr);
    ctx.frames(1);
    ASSERT_NE(w.find("RewardRoot"), nullptr);
    EXPECT_EQ(w.find("RewardRoot/RewardChild"), nullptr);
    EXPECT_EQ(w.scenes().loaded().size(), 2u);
}
