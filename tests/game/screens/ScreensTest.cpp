// The screen manager and the screens of the main scene, driven as their controls drive them.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/TouchPad.h"
#include "game/profile/Game.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelItem.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PausedScreen.h"
#include "game/screens/SettingScreen.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "tests/game/gameplay/ControllerWorld.h"

namespace {

// Dereferences the instance directly, so a ControllerWorld must be alive first.
UIManager& ui() { return *UIManager::Instance(); }

// Looks at direct children only and returns null when none matches. Destroyed objects stay in the
// list until the frame ends, so those already queued are skipped; otherwise an old cell could be
// found in place of a new one with the same name.
engine::GameObject* child(engine::GameObject* parent, const std::string& name) {
    for (engine::Transform* t : parent->transform().children())
        if (t->gameObject().name() == name && !t->gameObject().destroyQueued()) return &t->gameObject();
    return nullptr;
}

}  // namespace

TEST(Screens, OneSuccessScreenPerAttemptAndTheNextRunRemovesIt) {
    ControllerWorld w(1);
    ui().ShowSuccScreen();
    // The second call must add nothing, which leaves one child under Popup.
    ui().ShowSuccScreen();
    EXPECT_EQ(ui().Popup->transform().children().size(), 1u);
    // Set to true by hand so that the check below proves ShowGameUI() clears it.
    ui().MainScreen->NeedClickToStart = true;
    ui().ShowGameUI();
    EXPECT_FALSE(ui().MainScreen->NeedClickToStart);
    EXPECT_NE(SuccScreen::Instance(), nullptr);  // gone only at the end of the frame
    w.frames(1);
    EXPECT_EQ(SuccScreen::Instance(), nullptr);
    EXPECT_TRUE(ui().Popup->transform().children().empty());
}

TEST(Screens, TheResultSwitchKeepsTheRunScreenAndStopsTheTouchSurface) {
    ControllerWorld w(1);
    ui().ShowResultUI();
    EXPECT_TRUE(ui().GameScreen->gameObject().activeSelf());
    EXPECT_FALSE(ui().TouchPad->gameObject().activeSelf());
    EXPECT_FALSE(ui().MainScreen->gameObject().activeSelf());
}

TEST(Screens, ARegisteredScreenIsForgottenWhenAnyOfItsKindIsDestroyed) {
    ControllerWorld w(1);
    ui().ShowSuccScreen();
    engine::GameObject* first = &SuccScreen::Instance()->gameObject();
    // Instantiating the prefab directly gets round the one-screen limit of ShowSuccScreen(), so
    // two exist at once and the newer one becomes the instance.
    engine::GameObject* second = w.world().instantiate("Screens/SuccScreen", ui().Popup.get());
    EXPECT_EQ(&SuccScreen::Instance()->gameObject(), second);
    w.world().destroy(first);
    w.frames(1);
    // The second screen was not destroyed, yet the instance is null: destroying the first clears
    // it without checking which screen is registered.
    EXPECT_EQ(SuccScreen::Instance(), nullptr);
}

TEST(Screens, ThePauseScreenStopsGameTimeUntilTappedOrRemoved) {
    ControllerWorld w(1);
    ui().ShowPausedScreen();
    // Asking twice must still leave a single pause, which the one tap below ends.
    ui().ShowPausedScreen();
    w.frames(1);
    EXPECT_EQ(w.world().time().timeScale(), 0.0f);
    double t = w.world().time().gameTime();
    w.frames(30);
    // Exact equality is right here: at time scale 0, thirty frames add nothing to game time.
    EXPECT_EQ(w.world().time().gameTime(), t);
    ASSERT_NE(PausedScreen::Instance(), nullptr);
    PausedScreen::Instance()->onPointerClick({});
    w.frames(1);
    EXPECT_EQ(w.world().time().timeScale(), 1.0f);
    EXPECT_EQ(PausedScreen::Instance(), nullptr);
    // Removed with the other pop-ups by the next switch of screens.
    ui().ShowPausedScreen();
    w.frames(1);
    EXPECT_EQ(w.world().time().timeScale(), 0.0f);
    // No tap this time: the switch to the hall removes the pause screen, and its removal must
    // restore the time scale.
    ui().ShowHallUI();
    w.frames(1);
    EXPECT_EQ(w.world().time().timeScale(), 1.0f);
}

TEST(Screens, TheRunScreenLabelAndTheResetButton) {
    ControllerWorld w(3);
    GameScreen& screen = *ui().GameScreen;
    EXPECT_EQ(screen.LevelText->text, "LEVEL 3");
    screen.SetLevel(12);
    EXPECT_EQ(screen.LevelText->text, "LEVEL 12");
    // Marks the current end of the records, so that only resets logged from here on are counted.
    size_t from = w.recordCount();
    screen.OnClickReset();
    screen.OnClickReset();
    EXPECT_EQ(w.play().ResetCount, 2);
    EXPECT_EQ(w.records("log", "reset game", from).size(), 2u);
    // Once the run is won, the button does nothing: the count stays at 2 and no third line is
    // logged.
    w.play().GameSuccess();
    screen.OnClickReset();
    EXPECT_EQ(w.play().ResetCount, 2);
    EXPECT_EQ(w.records("log", "reset game", from).size(), 2u);
}

TEST(Screens, TheHallListsLevelsAPastTheProfileAndPlaysOnlyReachedOnes) {
    ControllerWorld w(5);
    w.play().EnterHallState();
    engine::GameObject* levels = ui().MainScreen->Levels.get();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->transform().children().size(), 11u);  // 1 … 5 + 6
    struct Case {
        int level;
        bool unlock, isNew, lock;
    };
    // With the profile at level 5, level 4 is already beaten, 5 is the one to play and 6 is still
    // locked. Exactly one of the three status objects is active in each cell.
    for (Case c : {Case{4, true, false, false}, Case{5, false, true, false}, Case{6, false, false, true}}) {
        engine::GameObject* cell = child(levels, std::to_string(c.level));
        ASSERT_NE(cell, nullptr) << c.level;
        LevelItem* item = cell->getComponent<LevelItem>();
        EXPECT_EQ(item->UnlockStatus->activeSelf(), c.unlock) << c.level;
        EXPECT_EQ(item->NewStatus->activeSelf(), c.isNew) << c.level;
        EXPECT_EQ(item->LockStatus->activeSelf(), c.lock) << c.level;
        EXPECT_EQ(item->LevelText->color(), c.level <= 5 ? item->LevelTextColorUnlock : item->LevelTextColorLock);
    }
    // A locked cell ignores the tap, so the state stays Hall; level 2 has been reached and starts
    // a run.
    child(levels, "6")->getComponent<LevelItem>()->OnClick();
    EXPECT_EQ(w.play().gameState, GameState::Hall);
    child(levels, "2")->getComponent<LevelItem>()->OnClick();
    EXPECT_EQ(w.play().gameState, GameState::Gaming);
    w.frames(2);
    // The index counts from 0 while CurrentLevel counts from 1, so level 2 has index 1.
    EXPECT_EQ(w.lastLevelIndex(), 1);
    EXPECT_EQ(w.play().CurrentLevel, 2);
}

TEST(Screens, SettingsSwitchSoundAndVibrationStoreThemAndReport) {
    ControllerWorld w(1);
    ui().ShowSettingScreen();
    // A new overlay is added as the last child of Top, so back() is the one just opened.
    SettingScreen* settings = ui().Top->transform().children().back()->gameObject().getComponent<SettingScreen>();
    ASSERT_NE(settings, nullptr);
    engine::AudioSystem* audio = engine::AudioSystem::current();
    // Sound starts switched on, so the first click mutes and the second restores full volume. Each
    // click must change the volume, the stored setting and the picture together.
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    settings->OnClickSoundButton();
    EXPECT_EQ(audio->masterVolume(), 0.0f);
    EXPECT_FALSE(GGame::Game::User().SoundEnable.Value());
    EXPECT_EQ(settings->SoundImage->sprite(), "UI/Icons/sound_off");
    settings->OnClickSoundButton();
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    EXPECT_TRUE(GGame::Game::User().SoundEnable.Value());
    // A volume that is neither 0 nor 1 leaves the switch alone; the picture step then applies it.
    audio->setMasterVolume(0.5f);
    settings->ToggleSound();
    EXPECT_TRUE(GGame::Game::User().SoundEnable.Value());
    EXPECT_EQ(audio->masterVolume(), 1.0f);

    settings->OnClickVibratorButton();
    EXPECT_FALSE(GGame::Game::User().VibratorEnable.Value());
    EXPECT_EQ(settings->VibratorImage->sprite(), "UI/Icons/vibration_off");
    // A new overlay shows the stored state at once.
    ui().ShowSettingScreen();
    // The first overlay was never closed and is still under Top; back() picks the second one.
    SettingScreen* again = ui().Top->transform().children().back()->gameObject().getComponent<SettingScreen>();
    EXPECT_EQ(again->VibratorImage->sprite(), "UI/Icons/vibration_off");
    // Closing sets the time scale back to 1 (even under a pause).
    w.world().time().setTimeScale(0.0f);
    again->OnClickClose();
    w.frames(1);
    EXPECT_EQ(w.world().time().timeScale(), 1.0f);
}

TEST(Screens, AFarLevelShowsAWindowOfLevelsAroundIt) {
    // A stored 2,147,483,647 is kept as the last level; the hall builds the rows before it, not a
    // cell for every level from 1.
    ControllerWorld w(2147483647);
    EXPECT_EQ(GGame::Game::User().LevelNum(), User::kMaxLevelNum);
    w.play().EnterHallState();
    MainScreen& hall = *ui().MainScreen;
    engine::GameObject* levels = hall.Levels.get();
    const int last = User::kMaxLevelNum + hall.ExtraLevels;
    // The integer division rounds down to the start of a row, so the list begins with a full row.
    // With four columns, a zero-based index of 9 gives 9 / 4 * 4 + 1 = 9, the first level of the
    // third row.
    const int first = (User::kMaxLevelNum - 1 - MainScreen::kLevelsBefore) / hall.Columns * hall.Columns + 1;
    EXPECT_EQ(levels->transform().children().size(), static_cast<size_t>(last - first + 1));
    // The level just before the window has no cell, while both of its ends do, so the window
    // starts and stops exactly where computed.
    EXPECT_EQ(child(levels, std::to_string(first - 1)), nullptr);
    ASSERT_NE(child(levels, std::to_string(first)), nullptr);
    ASSERT_NE(child(levels, std::to_string(last)), nullptr);
    // The row of the level to play is in view, and it plays.
    engine::GameObject* current = child(levels, std::to_string(User::kMaxLevelNum));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->activeSelf());
    EXPECT_TRUE(current->getComponent<LevelItem>()->NewStatus->activeSelf());
    current->getComponent<LevelItem>()->OnClick();
    EXPECT_EQ(w.play().gameState, GameState::Gaming);
    EXPECT_EQ(w.play().CurrentLevel, User::kMaxLevelNum);
    w.frames(2);
}

TEST(Screens, ALongHallListOpensAtTheCurrentRowAndScrollsByDragging) {
    ControllerWorld w(30);
    w.play().EnterHallState();
    MainScreen& hall = *ui().MainScreen;
    engine::GameObject* levels = hall.Levels.get();
    // Levels 1 to 30 and six more, which makes nine rows of four.
    EXPECT_EQ(levels->transform().children().size(), 36u);
    // Rows of four, five rows in view: level 30 (row 7) shows, with the list scrolled to its end.
    EXPECT_TRUE(child(levels, "30")->activeSelf());
    EXPECT_TRUE(child(levels, "36")->activeSelf());
    // The last five of the nine rows hold levels 17 to 36, so 17 is the first visible cell and 16
    // the last one hidden above it.
    EXPECT_TRUE(child(levels, "17")->activeSelf());
    EXPECT_FALSE(child(levels, "16")->activeSelf());
    EXPECT_FALSE(child(levels, "1")->activeSelf());
    float scale = hall.gameObject().getComponentInParent<engine::Canvas>()->scaleFactor();
    engine::PointerEvent drag;
    // Pointer movement is in screen pixels and CellSize in canvas units, so the canvas scale
    // factor converts one row into pixels.
    drag.delta = {0.0f, -hall.CellSize * scale};  // a finger moving down by one row
    hall.onDrag(drag);
    // One row back, the view holds levels 13 to 32: 16 has come in at the top and 33 has left at
    // the bottom.
    EXPECT_TRUE(child(levels, "16")->activeSelf());
    EXPECT_FALSE(child(levels, "33")->activeSelf());
    drag.delta = {0.0f, -100000.0f};  // far past the top: the first row shows
    hall.onDrag(drag);
    // The offset stops at 0, however far the drag goes.
    EXPECT_EQ(hall.ScrollOffset(), 0.0f);
    EXPECT_TRUE(child(levels, "1")->activeSelf());
    drag.delta = {0.0f, 100000.0f};  // far past the end: the last rows
    hall.onDrag(drag);
    EXPECT_TRUE(child(levels, "36")->activeSelf());
    // The far end is limited as well: the view returns to levels 17 to 36, the same rows it opened
    // with.
    EXPECT_FALSE(child(levels, "16")->activeSelf());
}
