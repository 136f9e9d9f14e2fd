// The skin reward in the real main scene with the real ad manager, opened by name as the
// developer menu and scripts open it (the catalogue prepared first): the decline button's
// delay, a rewarded video that gives the level's skin and lets the held success sequence go on,
// declining, and the skin cells of a grid.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/screens/CarSkinItemUI.h"
#include "game/screens/ScreenOpeners.h"
#include "game/screens/SkinReward.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "game/shop/SkinManager.h"
#include "tests/game/gameplay/ControllerWorld.h"
#include "tests/support/LogCapture.h"

namespace {

/// A network with one skin video: ready when the test says so; a show keeps the task (the video
/// plays) until close() reports how it ended.
class SkinVideoNetwork : public AdBase {
public:
    ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
    void InitSdkParams() override {}
    engine::Routine Init() override { co_return; }
    bool IsRewardedVideoReady(AdPlacement placement) override { return ready && placement == AdPlacement::CarSkin; }
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int) override {
        ready = false;
        playing = std::move(task);
        return true;
    }
    void close(bool watched) {
        ASSERT_TRUE(playing);
        playing->OnAdCompletedSuccess(watched, ::Advertiser::AdMob);
        playing.reset();
    }

    bool ready = false;
    std::shared_ptr<AdTask> playing;
};

/// The integer entry `key` as prefs.sqlite in `dir` holds it on disk now.
std::optional<int> storedInt(const std::filesystem::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ? AND kind = 0", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

class SkinRewardFlow : public ::testing::Test {
protected:
    void SetUp() override {
        w.emplace(1);
        savedFactories = Ads::AdapterFactories();
        Ads::AdapterFactories() = {[this] {
            network = std::make_shared<SkinVideoNetwork>();
            return network;
        }};
        ui = &w->host().addInterface();
        engine::GameObject* o = w->world().createObject("Ads");
        o->setActive(false);
        ads = o->addComponent<Ads>();
        ads->rewardedVideoPlacements = {AdPlacement::CarSkin};
        o->setActive(true);
        ASSERT_TRUE(network);
    }
    void TearDown() override {
        w.reset();
        Ads::AdapterFactories() = savedFactories;
    }

    /// Opens the reward scene by name and runs its first frame.
    SkinReward& open() {
        std::string why = ScreenOpeners::open(w->world(), "SkinReward");
        EXPECT_EQ(why, "");
        engine::Scene* scene = w->world().scenes().find("SkinReward");
        EXPECT_TRUE(scene);
        w->frames(1);
        SkinReward* reward = nullptr;
        for (engine::GameObject* root : scene->roots) {
            if (!reward) reward = root->getComponentInChildren<SkinReward>();
        }
        EXPECT_TRUE(reward);
        return *reward;
    }
    bool noThankShown(SkinReward& r) { return r.BtnNoThank.get() && r.BtnNoThank.get()->activeInHierarchy(); }
    void tap(const std::string& path) { w->tap(*ui, path); }

    std::vector<Ads::AdapterFactory> savedFactories;
    std::shared_ptr<SkinVideoNetwork> network;
    std::optional<ControllerWorld> w;
    engine::UiSystem* ui = nullptr;
    Ads* ads = nullptr;
};

}  // namespace

TEST_F(SkinRewardFlow, TheDeclineButtonShowsAtOnceWithoutAVideoAndAfterTwoSecondsWithOne) {
    struct Case {
        bool videoReady;
        double shownAfter;  // seconds of game time after the first frame
    };
    for (Case c : {Case{false, 0.0}, Case{true, 2.0}}) {
        SCOPED_TRACE(c.videoReady ? "a video is ready" : "no video");
        network->ready = c.videoReady;
        SkinReward& reward = open();
        double t0 = w->world().time().gameTime();
        EXPECT_EQ(noThankShown(reward), !c.videoReady) << "the first frame";
        while (!noThankShown(reward) && w->world().time().gameTime() - t0 < 3.0)
            w->frames(1);
        EXPECT_NEAR(w->world().time().gameTime() - t0, c.shownAfter, 0.02);
        EXPECT_EQ(reward.CarSkinParent.get()->transform().childCount(), 0) << "the holder stays empty";
        EXPECT_EQ(ScreenOpeners::open(w->world(), "SkinReward"), "SkinReward is open already");
        tap("SkinReward/BtnNoThank");
        w->frames(2);
        EXPECT_FALSE(w->world().scenes().find("SkinReward"));
    }
}

// A video closed early leaves the offer open; one watched to the end stores the level's skin as
// the profile's car before the scene goes, and the held success sequence goes on to the success
// screen.
TEST_F(SkinRewardFlow, AWatchedVideoStoresTheLevelsSkinAndTheSuccessSequenceGoesOn) {
    GamePlay& play = w->play();
    const int rewardSkin = play.levelData.RewardCarSkin;
    ASSERT_NE(rewardSkin, 0);
    GGame::Game::User().CarSkin.SetValue(0);
    std::optional<int> storedAtUnload;
    int listener = w->world().scenes().addUnloadedListener([&](engine::Scene& scene) {
        if (scene.name == "SkinReward") storedAtUnload = storedInt(w->dataDir(), "CarSkin");
    });

    play.GameSuccess();
    network->ready = true;
    SkinReward& reward = open();
    EXPECT_EQ(reward.SkinId(), rewardSkin);
    ASSERT_TRUE(reward.SkinIcon.get());
    EXPECT_EQ(reward.SkinIcon.get()->sprite(),
              "CarSkinIcon/" + GGame::Game::SkinManager().GetSkinInfo(rewardSkin)->Icon)
        << "the offered skin shows";
    EXPECT_FALSE(UIManager::Instance()->gameObject().activeSelf()) << "the main screens are off";
    size_t from = w->recordCount();
    w->seconds(3.0);
    EXPECT_TRUE(w->records("sound", R"("clip":"Win")", from).empty()) << "the sequence holds";
    EXPECT_EQ(SuccScreen::Instance(), nullptr);

    network->ready = true;
    tap("SkinReward/BtnGet");
    w->frames(1);
    network->close(false);
    w->frames(3);
    EXPECT_TRUE(w->world().scenes().find("SkinReward")) << "the offer stays open";
    EXPECT_EQ(GGame::Game::User().CarSkin.Value(), 0);

    network->ready = true;
    w->seconds(0.6);  // the button polls twice a second
    tap("SkinReward/BtnGet");
    w->frames(1);
    network->close(true);
    w->frames(2);
    EXPECT_EQ(storedAtUnload, rewardSkin) << "stored before the scene unloads";
    EXPECT_EQ(GGame::Game::User().CarSkin.Value(), rewardSkin);
    EXPECT_FALSE(w->world().scenes().find("SkinReward"));
    EXPECT_TRUE(UIManager::Instance()->gameObject().activeSelf());
    EXPECT_EQ(ads->LastRewardVideoLevel, 1);
    w->frames(2);
    EXPECT_EQ(w->records("sound", R"("clip":"Win")", from).size(), 1u);
    EXPECT_NE(SuccScreen::Instance(), nullptr);
    EXPECT_EQ(GGame::Game::User().LevelNum(), 2);
    w->world().scenes().removeListener(listener);
}

TEST_F(SkinRewardFlow, DecliningLeavesTheCarAndClosesTheScene) {
    GGame::Game::User().CarSkin.SetValue(4);
    SkinReward& reward = open();
    ASSERT_TRUE(noThankShown(reward));
    size_t from = w->recordCount();
    tap("SkinReward/BtnNoThank");
    w->frames(2);
    EXPECT_FALSE(w->world().scenes().find("SkinReward"));
    EXPECT_FALSE(w->play().m_ShowSkinReward);
    EXPECT_EQ(GGame::Game::User().CarSkin.Value(), 4);
    EXPECT_EQ(storedInt(w->dataDir(), "CarSkin"), 4);
    EXPECT_EQ(w->records("sound", "Button_01", from).size(), 1u);
    EXPECT_TRUE(w->records("ad", R"("op":"request")", from).empty()) << "no interstitial on declining";
}

// The pop-up form under the screen manager goes by itself when it closes.
TEST_F(SkinRewardFlow, ThePopUpFormRemovesItselfOnClosing) {
    ASSERT_EQ(ScreenOpeners::open(w->world(), "SkinRewardPopup"), "");
    w->frames(1);
    ASSERT_TRUE(UIManager::Instance()->Popup.get()->getComponentInChildren<SkinReward>());
    tap("SkinReward/BtnNoThank");
    w->frames(2);
    EXPECT_FALSE(UIManager::Instance()->Popup.get()->getComponentInChildren<SkinReward>());
    EXPECT_TRUE(UIManager::Instance()->gameObject().activeSelf());
}

// Cells of a skin grid over the shipped catalogue: a locked skin shows the lock picture and its
// own picture is not loaded; an unlocked one shows its icon; the chosen one its frame.
TEST_F(SkinRewardFlow, SkinCellsShowLockedUnlockedAndChosenSkins) {
    SkinManager& catalogue = GGame::Game::SkinManager();
    ASSERT_EQ(ScreenOpeners::open(w->world(), "SkinRewardPopup"), "");  // prepares the catalogue
    ASSERT_GE(catalogue.SkinList.size(), 8u);
    engine::GameObject* grid = UIManager::Instance()->Popup.get();

    auto locked = std::make_shared<CarSkinInfo>(*catalogue.SkinList[1]);
    locked->IsUnlock = false;
    locked->Icon = "NoSuchPicture";  // would log an error if it were loaded
    testing_support::LogCapture log;
    engine::GameObject* cellObject = w->world().instantiate("Screens/CarSkinItem", grid);
    ASSERT_TRUE(cellObject);
    CarSkinItemUI& cell = *cellObject->getComponent<CarSkinItemUI>();
    cell.Setup(locked);
    EXPECT_EQ(cell.Icon.get()->sprite(), cell.UnlockSprite);
    EXPECT_EQ(cell.Icon.get()->sprite(), "UI/Icons/lock");
    EXPECT_EQ(log.count("NoSuchPicture"), 0) << "no picture is loaded";
    EXPECT_FALSE(cell.BgSelect.get()->activeSelf());
    locked->IsUnlock = true;  // the record is shared: the cell sees it
    cell.RefreshIcon();
    EXPECT_EQ(log.count("CarSkinIcon/NoSuchPicture"), 1) << "an unlocked skin loads its picture";

    std::vector<int> clicked;
    std::vector<CarSkinItemUI*> cells;
    for (const auto& info : catalogue.SkinList) {
        CarSkinItemUI* c = w->world().instantiate("Screens/CarSkinItem", grid)->getComponent<CarSkinItemUI>();
        c->onClick = [&clicked](CarSkinItemUI& item) { clicked.push_back(item.Data->SkinId); };
        c->Setup(info);
        cells.push_back(c);
    }
    w->frames(1);
    for (CarSkinItemUI* c : cells) {
        SCOPED_TRACE(c->Data->SkinId);
        EXPECT_EQ(c->BgSelect.get()->activeSelf(), c->Data->SkinId == catalogue.CurrentSkinId.Value());
        EXPECT_FALSE(c->Anim.get()->gameObject().activeSelf()) << "the unlock effect is off at first";
        if (c->Data->IsUnlock) {
            ASSERT_TRUE(c->Icon.get()->texture());
            EXPECT_EQ(c->Icon.get()->sprite(), c->Data->IconPath());
        } else {
            EXPECT_EQ(c->Icon.get()->sprite(), "UI/Icons/lock");
        }
    }
    cells[2]->OnClick();
    EXPECT_EQ(clicked, std::vector<int>{catalogue.SkinList[2]->SkinId});
    catalogue.UnlockSkin(cells[2]->Data->SkinId);
    cells[2]->RefreshIcon();
    cells[2]->PlayunlockAnim();
    EXPECT_EQ(cells[2]->Icon.get()->sprite(), cells[2]->Data->IconPath());
    EXPECT_TRUE(cells[2]->Anim.get()->gameObject().activeSelf());
    EXPECT_TRUE(cells[2]->Anim.get()->isPlaying("Play"));
    EXPECT_EQ(log.errors(), 1) << "only the missing picture above";
}
