// The tuning asset, the level catalogue and the level root: reading them from JSON, the
// number-ball template look-ups, the themes, and the level's look-up of its player and goal.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "game/gameplay/Env.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GameplayDataTypes.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelTable_LevelDatas.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/RoadTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

// Registers the types these assets name, and is meant to be held as a static. The fixture and the
// last test each have their own, so a process that runs both registers twice, and the register
// functions have to bear that.
struct Registered {
    Registered() {
        engine::registerRenderTypes();
        registerGameplayDataTypes();
        registerRoadTypes();
    }
};

class GameplayData : public ::testing::Test {
protected:
    // The static is built on the first call only. The fixture's ctx is built before SetUp, so the
    // first test has a world before it has the types; that is enough, as assets are loaded only in
    // the test bodies.
    void SetUp() override { static Registered once; }
    SceneTestContext ctx;

    // Theme records written while the test runs.
    std::vector<std::string> themes;
    // To be called after the set-up whose records do not matter; tests that never call it leave
    // the list empty.
    void listenForThemes() {
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string& line) {
            if (r.kind() == "theme") themes.push_back(line);
        });
    }
    // The listener holds this, and the fixture is destroyed after each test, so it has to be
    // cleared here. Clearing it when none was set does no harm.
    void TearDown() override { engine::Trace::setListener({}); }
};

// Every entry differs from its neighbours, so that reading a table at the wrong index shows up in
// the comparison.
const char* kThemes = R"({"type": "GameConfig", "fields": {
  "SkyBoxes": [{"shader": "Sky", "skyTop": "#000001"}, {"shader": "Sky", "skyTop": "#000002"},
               {"shader": "Sky", "skyTop": "#000003"}],
  "FogColors": ["#ff0000", "#00ff00", "#0000ff"],
  "WaterMats": [{"shader": "Water", "color": "#110000"}, {"shader": "Water", "color": "#220000"},
                {"shader": "Water", "color": "#330000"}]
}})";

}  // namespace

TEST_F(GameplayData, ConfigReadsItsFieldsAndKeepsTheDefaultsOfTheRest) {
    ctx.writeAsset("Config/GameConfig.json", R"({"type": "GameConfig", "fields": {
      "ShakeForce": 5, "RoadMaxX": 6.5, "BallSplitForce": [0, 3, 4],
      "CameraPointerCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 0.5},
                                      {"time": 8, "value": 4, "inTangent": 0.5}]}
    }})");
    // Has to exist before the load, since what it is to catch is logged while the asset is read.
    LogCapture log;
    auto config = ctx.world().assets().load<GameConfig>("Config/GameConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_FLOAT_EQ(config->ShakeForce, 5.0f);
    EXPECT_FLOAT_EQ(config->RoadMaxX, 6.5f);
    EXPECT_EQ(config->BallSplitForce, glm::vec3(0, 3, 4));
    // Both tangents equal the slope between the keys, 4 / 8 = 0.5, so the curve is a straight line
    // and gives 2 at time 4. Past the last key, at 20, it holds that key's value of 4.
    EXPECT_FLOAT_EQ(config->CameraPointerCurve.evaluate(4.0f), 2.0f);
    EXPECT_FLOAT_EQ(config->CameraPointerCurve.evaluate(20.0f), 4.0f);
    // Untouched fields keep what a new asset holds.
    EXPECT_FLOAT_EQ(config->SeaRootOffsetZ, -1.0f);
    EXPECT_FLOAT_EQ(config->FallDeadCameraMinY, -3.0f);
    EXPECT_FLOAT_EQ(config->GoalSpeed, 90.0f);
    EXPECT_FLOAT_EQ(config->GoalSpeedFast, 180.0f);
    EXPECT_FLOAT_EQ(config->HoleForceDown, 20.0f);
    EXPECT_FLOAT_EQ(config->BallMergeAttractDura, 0.2f);
    // Loaded once and shared.
    EXPECT_EQ(ctx.world().assets().load<GameConfig>("Config/GameConfig"), config);
}

TEST_F(GameplayData, BallTemplatesAreFoundByPositionAndByTheirOwnValue) {
    // Builds a template with one ball whose value is the _index field, which is what the look-up
    // by number has to read.
    auto ball = [](int value) {
        return R"({"objects": [{"name": "Ball", "components": [{"type": "Numbes", "fields": {"_index": )" +
               std::to_string(value) + "}}]}]}";
    };
    // Out of value order, and one built from another template with its value overridden.
    ctx.writeAsset("Numbes/Ball_4.json", ball(4));
    ctx.writeAsset("Numbes/Ball_2.json", ball(2));
    // Has no value of its own but changes the one it takes from Ball_2. A look-up that missed the
    // override would read 2 here and find no template for 8.
    ctx.writeAsset("Numbes/Ball_8.json",
                   R"({"objects": [{"template": "Numbes/Ball_2", "overrides": {"Numbes": {"_index": 8}}}]})");
    // The list mixes both ways of writing a reference, a plain path and an object with a template
    // key. In this order position and value never agree: positions 0, 1 and 2 hold the values 4, 2
    // and 8.
    ctx.writeAsset("Config/GameConfig.json", R"({"type": "GameConfig", "fields": {
      "BallTemplates": ["Numbes/Ball_4", {"template": "Numbes/Ball_2"}, "Numbes/Ball_8"]}})");
    auto config = ctx.world().assets().load<GameConfig>("Config/GameConfig");
    ASSERT_TRUE(config);

    ASSERT_TRUE(config->GetBallTemplateByIndex(0));
    EXPECT_EQ(config->GetBallTemplateByIndex(0)->path, "Numbes/Ball_4");
    EXPECT_EQ(config->GetBallTemplateByIndex(2)->path, "Numbes/Ball_8");
    // Three templates have positions 0 to 2, so 3 is the first that must come back empty.
    EXPECT_FALSE(config->GetBallTemplateByIndex(3)) << "the list's length is past its end";

    EXPECT_EQ(config->GetBallTemplateByNum(2).path, "Numbes/Ball_2");
    EXPECT_EQ(config->GetBallTemplateByNum(8).path, "Numbes/Ball_8");
    EXPECT_EQ(config->GetBallTemplateByNum(16).path, "Numbes/Ball_4") << "no template of 16: the first one";
    // Takes a position, not a ball number: the third template holds the value 8.
    EXPECT_EQ(config->BallTemplateValue(2), 8);
}

TEST_F(GameplayData, AMissingBallTemplateIsLoggedAndMatchesNoValue) {
    ctx.writeAsset("Config/GameConfig.json",
                   R"({"type": "GameConfig", "fields": {"BallTemplates": ["Numbes/Nowhere"]}})");
    // The load itself succeeds; the missing template is reported while the config is read, before
    // anyone asks for a ball.
    LogCapture log;
    auto config = ctx.world().assets().load<GameConfig>("Config/GameConfig");
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.contains("Numbes/Nowhere"));
    // -1 stands for a template that could not be read, so that it cannot be taken for a ball of
    // value 0.
    EXPECT_EQ(config->BallTemplateValue(0), -1);
    // The fallback to the first entry holds even when that entry is the missing one: the caller
    // gets its path, not an empty result.
    EXPECT_EQ(config->GetBallTemplateByNum(2).path, "Numbes/Nowhere");
}

TEST_F(GameplayData, ApplyThemeSetsFogSkyAndWaterAndClampsTheIndex) {
    ctx.writeAsset("Config/GameConfig.json", kThemes);
    auto config = ctx.world().assets().load<GameConfig>("Config/GameConfig");
    ASSERT_TRUE(config);
    // Never handed to ApplyTheme, which finds the scene's settings by itself; only the water
    // renderer is passed in.
    auto* settings = ctx.world().createObject("Env")->addComponent<engine::RenderSettings>();
    auto* water = ctx.world().createObject("Water")->addComponent<engine::MeshRenderer>();
    listenForThemes();

    struct Case {
        int asked;
        int applied;
    };
    // Indices past the last theme end at 2 and negative ones at 0. The cases 2, 3 and 7 apply the
    // same theme in a row and still expect a record each time, so ApplyTheme does not skip a theme
    // that is already on.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{7, 2}, Case{-1, 0}}) {
        themes.clear();
        config->ApplyTheme(c.asked, water);
        const auto at = static_cast<size_t>(c.applied);
        EXPECT_EQ(settings->fogColor, config->FogColors[at]) << c.asked;
        EXPECT_EQ(settings->sky, config->SkyBoxes[at]) << c.asked;
        EXPECT_EQ(water->sharedMaterial(), config->WaterMats[at]) << c.asked;
        ASSERT_EQ(themes.size(), 1u);
        // The closing brace ends the number, so that index 1 could not be mistaken for 10.
        EXPECT_NE(themes[0].find("\"kind\":\"theme\",\"index\":" + std::to_string(c.applied) + "}"), std::string::npos)
            << themes[0];
    }
}

// The sky boxes set the number of themes. With two of them, one fog colour and no water material,
// theme 1 is a valid index that lies past the end of the other two tables.
TEST_F(GameplayData, ATableShorterThanTheSkyBoxesIsReportedAndNotReadPastItsEnd) {
    ctx.writeAsset("Config/GameConfig.json", R"({"type": "GameConfig", "fields": {
      "SkyBoxes": [{"shader": "Sky"}, {"shader": "Sky"}], "FogColors": ["#ff0000"], "WaterMats": []}})");
    LogCapture log;
    auto config = ctx.world().assets().load<GameConfig>("Config/GameConfig");
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.contains("2 sky boxes but 1 fog colours and 0 water materials"));
    auto* settings = ctx.world().createObject("Env")->addComponent<engine::RenderSettings>();
    const engine::Color before = settings->fogColor;
    // No water renderer is given, and the table has no material for one either.
    config->ApplyTheme(1, nullptr);
    // The part of the theme that is missing leaves the scene's value as it was, while the sky,
    // which has an entry 1, is still changed.
    EXPECT_EQ(settings->fogColor, before);
    EXPECT_EQ(settings->sky, config->SkyBoxes[1]);
}

TEST_F(GameplayData, TheCatalogueListsLevelsInOrder) {
    // The templates must exist, because the catalogue looks for them when it is loaded and would
    // log the missing ones; the test expects no such message.
    ctx.writeAsset("Level/Road_A.json", R"({"objects": [{"name": "Road_A"}]})");
    ctx.writeAsset("Level/Road_B.json", R"({"objects": [{"name": "Road_B"}]})");
    ctx.writeAsset("Table/LevelTable_LevelDatas_a.json", R"({"type": "LevelTable_LevelDatas", "fields": {
      "LevelDatas": [
        {"LevelID": 10, "World": "w1", "Folder": "f1", "Name": "Road_A", "RewardCarSkin": 3},
        {"LevelID": 11, "World": "w1", "Folder": "f1", "Name": "Road_B", "RewardCarSkin": 4},
        {"LevelID": 12, "Name": "Road_A"}]}})");
    LogCapture log;
    auto table = ctx.world().assets().load<LevelTable_LevelDatas>(LevelTable_LevelDatas::kAssetPath);
    ASSERT_TRUE(table);
    EXPECT_EQ(log.count("level catalogue"), 0);
    ASSERT_EQ(table->Count(), 3);
    // In the order of the fields: id, world, folder, name, car skin. An empty result from Entry(1)
    // would fail the comparison too.
    LevelData second{11, "w1", "f1", "Road_B", 4};
    EXPECT_EQ(table->Entry(1), second);
    // Made from the name alone; the world and the folder of the entry play no part in the path.
    EXPECT_EQ(table->Entry(1)->TemplatePath(), "Level/Road_B");
    EXPECT_EQ(table->Entry(2)->LevelID, 12);
    // The third entry leaves this field out, and it reads as 0.
    EXPECT_EQ(table->Entry(2)->RewardCarSkin, 0);
    EXPECT_FALSE(table->Entry(3));
    EXPECT_FALSE(table->Entry(-1));
    // Level number n is entry n - 1; numbers past the end are the controller's to place.
    EXPECT_EQ(table->IndexOfLevel(1), 0);
    EXPECT_EQ(table->IndexOfLevel(3), 2);
    EXPECT_FALSE(table->IndexOfLevel(4));
    EXPECT_FALSE(table->IndexOfLevel(0));
}

// Faults in the catalogue are reported but do not stop the load, and the faulty entries still
// count. Three entries are needed because levels past the end are drawn from the third entry on.
TEST_F(GameplayData, ACatalogueTooShortOrNamingMissingTemplatesIsReported) {
    ctx.writeAsset("Table/LevelTable_LevelDatas_a.json", R"({"type": "LevelTable_LevelDatas", "fields": {
      "LevelDatas": [{"LevelID": 1, "Name": "Gone"}, {"LevelID": 2}]}})");
    LogCapture log;
    auto table = ctx.world().assets().load<LevelTable_LevelDatas>(LevelTable_LevelDatas::kAssetPath);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Count(), 2);
    EXPECT_TRUE(log.contains("holds 2 entries; levels past the end need at least three"));
    EXPECT_TRUE(log.contains("entry 0 names the missing template Level/Gone"));
    // An entry without a name gets its own message and is not reported as a missing template. The
    // messages number entries from 0.
    EXPECT_TRUE(log.contains("entry 1 has no template name"));
}

// P0 comes first in the tree, so a search that took inactive objects into account would find it
// before P1.
TEST_F(GameplayData, ALevelFindsItsPlayerAndGoalDeepInItsTree) {
    // The first player sits under an inactive object and does not count.
    ctx.writeAsset("Level/Deep.json", R"({"objects": [{"name": "Deep", "components": [{"type": "Level"}],
      "children": [
        {"name": "Off", "active": false, "children": [{"name": "P0", "components": [{"type": "Player"}]}]},
        {"name": "Road", "children": [
          {"name": "Start", "children": [
            {"id": "player", "name": "P1", "components": [{"type": "Player",
               "fields": {"PlayerBall": {"ref": "ball", "component": "PlayerBall"}}}],
             "children": [{"id": "ball", "name": "Ball", "components": [{"type": "PlayerBall"}]}]}]},
          {"name": "End", "children": [{"name": "Goal", "components": [{"type": "Goal"}]}]}]}]}]})");
    LogCapture log;
    engine::GameObject* root = ctx.world().instantiate("Level/Deep");
    ASSERT_TRUE(root);
    auto* level = root->getComponent<Level>();
    ASSERT_TRUE(level);
    // No frame has run since instantiate, so the level must have found its player and goal by the
    // time that call returns.
    ASSERT_TRUE(level->Player);
    EXPECT_EQ(level->Player->gameObject().name(), "P1");
    engine::GameObject* ball = root->transform().find("Road/Start/P1/Ball")->gameObject().ref().get();
    // The player names its ball by the id "ball" in the JSON; comparing ids shows that the
    // reference leads to this very component and not to another of its type.
    EXPECT_EQ(level->Player->PlayerBall.id(), ball->getComponent<PlayerBall>()->id());
    engine::GameObject* goal = &root->transform().find("Road/End/Goal")->gameObject();
    EXPECT_EQ(level->Goal.id(), goal->getComponent<Goal>()->id());
    EXPECT_EQ(log.count("no active"), 0);
}

// Both look-ups fail here, and each is reported with the level's name. The level is still created,
// with an empty player reference.
TEST_F(GameplayData, ALevelWithoutPlayerOrGoalSaysSo) {
    ctx.writeAsset("Level/Bare.json", R"({"objects": [{"name": "Bare", "components": [{"type": "Level"}]}]})");
    LogCapture log;
    engine::GameObject* root = ctx.world().instantiate("Level/Bare");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->getComponent<Level>()->Player);
    EXPECT_TRUE(log.contains("level Bare: no active Player"));
    EXPECT_TRUE(log.contains("level Bare: no active Goal"));
}

TEST_F(GameplayData, EnvPutsItsFogColourOnTheScene) {
    ctx.writeAsset("Env.json", R"({"objects": [{"name": "Env", "components": [
      {"type": "RenderSettings"}, {"type": "Env", "fields": {"FogColor": "#336699"}}]}]})");
    engine::GameObject* object = ctx.world().instantiate("Env");
    ASSERT_TRUE(object);
    auto* env = object->getComponent<Env>();
    EXPECT_EQ(env->FogColor, engine::Color::hex(0x336699));
    // The default is white, so the colour read above must have come from the asset.
    EXPECT_EQ(Env().FogColor, engine::Color::white());
    // Copies the colour to the scene's render settings, which sit on the same object here.
    env->Apply();
    EXPECT_EQ(object->getComponent<engine::RenderSettings>()->fogColor, engine::Color::hex(0x336699));
}

// The game's own tuning asset and catalogue: they load cleanly and the three themes differ.
TEST(ShippedGameplayData, ConfigHasThreeDistinctThemesAndTheCatalogueEnoughLevels) {
    // This test does not use the fixture, so its SetUp has not registered the types.
    static Registered once;
    SceneTestContext ctx(TWOFOLD_TEST_ASSETS, 1.0 / 60.0);
    LogCapture log;
    auto config = ctx.world().assets().load<GameConfig>("Config/GameConfig");
    ASSERT_TRUE(config);
    // These sizes are asserted, not just expected, because the loop below indexes all three tables
    // up to 2.
    ASSERT_EQ(config->ThemeCount(), 3);
    ASSERT_EQ(config->FogColors.size(), 3u);
    ASSERT_EQ(config->WaterMats.size(), 3u);
    for (size_t a = 0; a < 3; ++a) {
        // Stops the test on an empty material before the lines below reach through it.
        ASSERT_TRUE(config->SkyBoxes[a] && config->WaterMats[a]);
        EXPECT_EQ(config->SkyBoxes[a]->shaderKind(), engine::ShaderKind::Sky);
        EXPECT_EQ(config->WaterMats[a]->shaderKind(), engine::ShaderKind::Water);
        // Starting at a + 1 compares each pair once: 0 with 1, 0 with 2, and 1 with 2.
        for (size_t b = a + 1; b < 3; ++b) {
            EXPECT_NE(config->FogColors[a], config->FogColors[b]);
            EXPECT_NE(config->SkyBoxes[a]->skyTop, config->SkyBoxes[b]->skyTop);
            EXPECT_NE(config->WaterMats[a]->color, config->WaterMats[b]->color);
        }
    }
    // Checked first for all the curves. CameraPointerCurve is in this list only, as it is not an
    // ease and need not run from 0 to 1.
    for (const engine::Curve* c : {&config->CameraPointerCurve, &config->FallDeadBuoyancyCurve,
                                   &config->BallMergeScaleCurve, &config->BallSplitScaleCurve, &config->GoalMoveZCurve,
                                   &config->GoalMoveYCurve, &config->GoalMoveYFastCurve}) {
        EXPECT_FALSE(c->empty());
    }
    // The eases run from 0 to 1.
    for (const engine::Curve* c :
         {&config->FallDeadBuoyancyCurve, &config->BallMergeScaleCurve, &config->BallSplitScaleCurve,
          &config->GoalMoveZCurve, &config->GoalMoveYCurve, &config->GoalMoveYFastCurve}) {
        EXPECT_NEAR(c->evaluate(0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(c->evaluate(1.0f), 1.0f, 1e-5f);
    }
    auto table = ctx.world().assets().load<LevelTable_LevelDatas>(LevelTable_LevelDatas::kAssetPath);
    ASSERT_TRUE(table);
    // The least that levels past the end can be drawn from, as the draw starts at the third entry.
    EXPECT_GE(table->Count(), 3);
    for (const LevelData& d : table->LevelDatas)
        EXPECT_FALSE(d.Name.empty());
    // Covers the loading of both the config and the catalogue, since the capture began before
    // either.
    EXPECT_EQ(log.errors(), 0);
}
