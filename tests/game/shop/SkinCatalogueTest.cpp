// The skin catalogue over a real preference store: unlocking, the reward-skin questions, the
// vehicle configuration's clamp, and the skins the game ships (table, templates, icons).

#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameStatics.h"
#include "game/profile/Game.h"
#include "game/shop/CarSkinTable.h"
#include "game/shop/SkinManager.h"
#include "game/shop/SkinTypes.h"
#include "game/shop/VehicleConfig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

// The tests work on the one SkinManager reached through GGame::Game, the preference values it
// holds, and the vehicle configuration that turns the profile's car index into a template. An
// unlock leaves two traces, the stored id list and the IsUnlock flag of a record, and the tests
// follow them separately because the reward questions look at the flags alone. Most tests fill
// SkinList by hand; the last one fills it from the shipped table. The render and skin types have
// to be registered before a world loads assets that use them.
struct Registered {
    Registered() {
        engine::registerRenderTypes();
        registerSkinTypes();
    }
};

std::shared_ptr<CarSkinInfo> skin(int id, bool unlocked) {
    auto info = std::make_shared<CarSkinInfo>();
    info->SkinId = id;
    info->IsUnlock = unlocked;
    return info;
}

class SkinCatalogue : public ::testing::Test {
protected:
    // Every test gets an empty store of its own, so a stored value found later was written by that
    // test or by the code it called.
    void SetUp() override { host.useStore(engine::PreferenceStore::openInMemory()); }
    engine::PreferenceStore& store() { return *host.store(); }

    // Members are built in the order they are declared: the types are registered before the
    // context exists, and `host` refers into `ctx`, so it has to come after it.
    Registered registered;
    GGame::GameStaticsScope statics;
    SceneTestContext ctx;
    engine::Host& host = ctx.host();
};

}  // namespace

TEST_F(SkinCatalogue, TheValuesTouchNothingUntilTheirInit) {
    SkinManager& catalogue = GGame::Game::SkinManager();
    EXPECT_EQ(&catalogue, &GGame::Game::SkinManager());
    catalogue.Init();
    // Still 0 although the default is 1: the catalogue's Init does not initialise its values. Each
    // value has an Init of its own, which writes the default when the key is absent.
    EXPECT_EQ(catalogue.CurrentSkinId.Value(), 0);
    EXPECT_FALSE(catalogue.UnlockedSkin.HasList());
    EXPECT_TRUE(store().entries().empty());
    catalogue.CurrentSkinId.Init();
    catalogue.UnlockedSkin.Init();
    catalogue.CurrentParking.Init();
    // The fallbacks -7 and "?" differ from every default, so a key that was never written cannot
    // pass for a stored one.
    EXPECT_EQ(store().getInt("CurrentSkinId", -7), 1);
    EXPECT_EQ(store().getString("UnlockedSkin", "?"), "");
    EXPECT_EQ(store().getInt("CurrentParking", -7), 0);
}

TEST_F(SkinCatalogue, UnlockingTwiceStoresTheIdTwiceAndAnUnknownIdStillGoesIn) {
    SkinManager& catalogue = GGame::Game::SkinManager();
    // Id 3 is listed twice to show that the search stops at the first match.
    catalogue.SkinList = {skin(1, true), skin(3, false), skin(3, false), skin(5, false)};
    catalogue.UnlockedSkin.Init();
    catalogue.UnlockSkin(3);
    catalogue.UnlockSkin(3);
    catalogue.UnlockSkin(42);
    // Ids are appended in the order of the calls and joined with a bar, with no check for a repeat
    // or for a matching record. Id 42 is therefore stored although GetSkinInfo finds nothing for
    // it.
    EXPECT_EQ(store().getString("UnlockedSkin", "?"), "3|3|42");
    EXPECT_TRUE(catalogue.SkinList[1]->IsUnlock);
    EXPECT_FALSE(catalogue.SkinList[2]->IsUnlock) << "only the first record with the id";
    EXPECT_FALSE(catalogue.SkinList[3]->IsUnlock);
    EXPECT_EQ(catalogue.GetSkinInfo(42), nullptr);
    EXPECT_EQ(catalogue.GetSkinInfo(3), catalogue.SkinList[1].get());
}

TEST_F(SkinCatalogue, TheStoredListAndTheFlagsAreNotKeptInStep) {
    // Stored before the value's Init, which reads the text and splits it into 2 and 4.
    store().setString("UnlockedSkin", "2|4");
    SkinManager& catalogue = GGame::Game::SkinManager();
    catalogue.SkinList = {skin(2, false), skin(4, false)};
    catalogue.UnlockedSkin.Init();
    EXPECT_EQ(catalogue.UnlockedSkin.Value(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(catalogue.HasVideoRewardSkin()) << "the flags are not rebuilt from the stored list";
}

TEST_F(SkinCatalogue, RewardSkinsAreTheLockedOnesEachWithItsChance) {
    SkinManager& catalogue = GGame::Game::SkinManager();
    catalogue.SkinList = {skin(1, true), skin(2, false), skin(3, true), skin(4, false), skin(5, false)};
    ASSERT_TRUE(catalogue.HasVideoRewardSkin());
    EXPECT_TRUE(catalogue.HasChestRewardSkin());
    // Both kinds of pick go into one tally: 3000 rounds of two picks are 6000, or about 2000 for
    // each of the three locked skins. The standard deviation is about 37, so the margin of 200 is
    // wider than five of them and chance will hardly ever break it.
    std::map<int, int> picks;
    for (int i = 0; i < 3000; ++i) {
        ++picks[catalogue.GetRandVideoRewardSkin()->SkinId];
        ++picks[catalogue.GetRandChestRewardSkin()->SkinId];
    }
    // Checked before the loop below, because operator[] on a map adds a missing id and would hide
    // a skin that was never picked.
    ASSERT_EQ(picks.size(), 3u) << "only the locked skins 2, 4 and 5";
    for (int id : {2, 4, 5})
        EXPECT_NEAR(picks[id], 2000, 200) << id;

    for (auto& info : catalogue.SkinList)
        info->IsUnlock = true;
    EXPECT_FALSE(catalogue.HasVideoRewardSkin());
    EXPECT_FALSE(catalogue.HasChestRewardSkin());
    // With every skin unlocked a pick returns null and logs an error, so a caller should ask the
    // matching Has method first. The capture starts here so that it counts this one pick.
    LogCapture log;
    EXPECT_EQ(catalogue.GetRandVideoRewardSkin(), nullptr);
    EXPECT_EQ(log.errors(), 1);
}

TEST_F(SkinCatalogue, TheCarTemplateIsTheProfilesCarIndexClampedToTheList) {
    for (const char* name : {"A", "B", "C"})
        ctx.writeAsset(std::string("cars/") + name + ".json", R"({"objects": [{"name": "Car"}]})");
    LogCapture log;
    ctx.writeAsset("V.json", R"({"type": "VehicleConfig", "fields": {"playerCars": [
        {"template": "cars/A"}, {"template": "cars/B"}, {"template": "cars/C"}]}})");
    auto config = ctx.world().assets().load<VehicleConfig>("V");
    ASSERT_TRUE(config);
    struct Case {
        int carSkin;
        const char* path;
    };
    // The list has three cars, so index 9 becomes 2 and gives C, and -1 becomes 0 and gives A. The
    // same configuration object answers every case, so the index is read from the profile at each
    // call.
    for (Case c : {Case{9, "cars/C"}, Case{-1, "cars/A"}, Case{0, "cars/A"}, Case{1, "cars/B"}, Case{2, "cars/C"}}) {
        GGame::Game::User().CarSkin.SetValue(c.carSkin);
        EXPECT_EQ(config->GetCurrentCarTemplate().path, c.path) << c.carSkin;
    }
    // An index outside the list is clamped without an error in the log.
    EXPECT_EQ(log.errors(), 0);
}

// The game's own skins: at least eight, each with its template (a ball with a pattern and a
// trail) and its icon, and the vehicle configuration naming the same templates.
TEST_F(SkinCatalogue, TheShippedSkinsHaveTemplatesIconsAndACarEntryEach) {
    // A second context over the game's own assets, stepping at 60 frames a second; the fixture's
    // context only sees what a test writes into it.
    SceneTestContext shipped(TWOFOLD_TEST_ASSETS, 1.0 / 60.0);
    LogCapture log;
    auto table = shipped.world().assets().load<CarSkinTable>(CarSkinTable::kAssetPath);
    auto config = shipped.world().assets().load<VehicleConfig>(VehicleConfig::kAssetPath);
    ASSERT_TRUE(table && config);
    ASSERT_GE(table->SkinList.size(), 8u);

    SkinManager& catalogue = GGame::Game::SkinManager();
    table->FillCatalogue(catalogue);
    ASSERT_EQ(catalogue.SkinList.size(), table->SkinList.size());
    // Because the records are copies, unlocking a skin in the catalogue leaves the loaded table as
    // it was.
    EXPECT_NE(catalogue.SkinList[0].get(), &table->SkinList[0]) << "the catalogue gets copies";
    ASSERT_TRUE(catalogue.GetCurrSkinInfo()) << "the default chosen skin is in the list";
    EXPECT_TRUE(catalogue.GetCurrSkinInfo()->IsUnlock);
    EXPECT_TRUE(catalogue.HasVideoRewardSkin());

    // A set drops repeated texture names, so it reaches the size of the list only if no two skins
    // share a texture.
    std::set<std::string> looks;
    for (const auto& info : catalogue.SkinList) {
        SCOPED_TRACE(info->TemplateName);
        engine::TemplateRef tpl = info->GetTemplate();
        ASSERT_TRUE(tpl.valid());
        // The template is really instantiated, so a missing mesh renderer, material or trail shows
        // up here and not first in the game.
        engine::GameObject* ball = shipped.world().instantiate(tpl);
        ASSERT_TRUE(ball);
        auto* renderer = ball->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial());
        looks.insert(renderer->sharedMaterial()->texture);
        // Exactly one particle system in the whole ball, children included: a second one fails as
        // well as none.
        EXPECT_EQ(ball->getComponentsInChildren<engine::ParticleSystem>().size(), 1u) << "a trail";
        auto icon = info->GetIconprite();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width(), 128);
        // Car index k shows the skin of id k, so a reward that sets the index to the id shows it.
        EXPECT_EQ(config->GetCarTemplate(info->SkinId).path, tpl.path);
    }
    EXPECT_EQ(looks.size(), catalogue.SkinList.size()) << "every skin has a pattern of its own";
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(log.count("skin table"), 0);
    EXPECT_EQ(log.count("vehicle configuration"), 0);
}
