// The game controller in the real main scene: start-up, level choice, themes, the closing
// sequences of a won and a lost run with their waits, presses, and the camera switch.

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/storage/PreferenceStore.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/profile/Game.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "tests/game/gameplay/ControllerWorld.h"

namespace {

// Drives the game controller through its public calls in the full main scene and judges it by the
// recorded trace, its own fields and the stored profile. A test makes a ControllerWorld, which
// returns once the first level is ready, and usually notes the record count and the time before it
// acts. It then lets game time pass and reads the records from that index on, so start-up lines do
// not count. CurrentLevel is the level in play, while the profile's LevelNum moves on when a win
// is stored, so the two can differ for a while. The small helper here builds the finger events for
// the press test.
engine::PointerEvent pointer(int id, glm::vec2 at = {100, 100}) {
    engine::PointerEvent e;
    e.pointerId = id;
    e.position = at;
    return e;
}

}  // namespace

TEST(GamePlay, AFreshProfileStartsLevelOneInGamingWithoutApplyingThemeZero) {
    ControllerWorld w(1);
    GamePlay& play = w.play();
    EXPECT_EQ(play.gameState, GameState::Gaming);
    EXPECT_EQ(play.CurrentLevel, 1);
    // Level numbers start at 1 and catalogue indices at 0, so level 1 is entry 0.
    EXPECT_EQ(play.realLevel, 0);
    EXPECT_EQ(play.levelData.Name, "Level_1");
    ASSERT_TRUE(play.Level);
    EXPECT_TRUE(play.IsStageReady);
    EXPECT_TRUE(w.records("theme").empty());
    ASSERT_EQ(w.records("level").size(), 1u);
    EXPECT_NE(w.records("level")[0].line.find(R"("number":1,"index":0,"template":"Level/Level_1")"), std::string::npos);
    // The loading cover is gone, the run screen shows, the start-up settings overlay was discarded.
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->LoadingScreen->activeSelf());
    EXPECT_TRUE(ui->Top->transform().children().empty());
    auto states = w.records("state");
    // The exact count matters: start-up passes through Hall once and enters Gaming once.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_NE(states[0].line.find("Hall"), std::string::npos);
    EXPECT_NE(states[1].line.find("Gaming"), std::string::npos);
}

TEST(GamePlay, ThemeOfEachGroupOfFiveIsAppliedWhenItChanges) {
    // The values follow (number - 1) / 5, rounded down, modulo 3: level 6 gives 1, level 11 gives
    // 2, and level 16 gives 3, which wraps to 0.
    EXPECT_EQ(GamePlay::ThemeIndexOf(1), 0);
    EXPECT_EQ(GamePlay::ThemeIndexOf(5), 0);
    EXPECT_EQ(GamePlay::ThemeIndexOf(6), 1);
    EXPECT_EQ(GamePlay::ThemeIndexOf(11), 2);
    EXPECT_EQ(GamePlay::ThemeIndexOf(16), 0);
    EXPECT_EQ(GamePlay::ThemeIndexOf(31), 0);
    {
        ControllerWorld w(6);
        auto themes = w.records("theme");
        ASSERT_EQ(themes.size(), 1u);
        EXPECT_NE(themes[0].line.find(R"("index":1)"), std::string::npos);
    }
    {
        // 15 starts on theme 2; winning it brings level 16 and theme 0 back.
        ControllerWorld w(15);
        ASSERT_EQ(w.records("theme").size(), 1u);
        w.play().GameSuccess();
        // The closing sequence takes 3.7 s from the win to the next level, so four seconds are
        // enough to see level 16 load.
        w.seconds(4.0);
        EXPECT_EQ(w.play().CurrentLevel, 16);
        auto themes = w.records("theme");
        // Unlike at a fresh start, theme 0 has to be applied here, because theme 2 is still
        // showing.
        ASSERT_EQ(themes.size(), 2u);
        EXPECT_NE(themes[1].line.find(R"("index":0)"), std::string::npos);
    }
}

TEST(GamePlay, AWonRunShowsTheSuccessScreenStoresTheLevelAndStartsTheNextTwoSecondsLater) {
    ControllerWorld w(1);
    GamePlay& play = w.play();
    double t0 = w.world().time().gameTime();
    size_t from = w.recordCount();
    play.GameSuccess();
    EXPECT_EQ(play.gameState, GameState::Result);
    play.GameSuccess();  // a second end of the same run is ignored
    play.GameFail();
    // Stops just short of the 1.7 s mark, so neither the screen nor the stored level may have
    // changed yet. The next 0.2 s carries the run past it.
    w.seconds(1.6);
    EXPECT_EQ(SuccScreen::Instance(), nullptr);
    EXPECT_EQ(GGame::Game::User().LevelNum(), 1);
    w.seconds(0.2);
    // 0.5 s, the game screen hidden and the effect; 0.2 s, "level_complete"; 1.0 s, "Win" and the screen.
    ASSERT_NE(SuccScreen::Instance(), nullptr);
    EXPECT_EQ(GGame::Game::User().LevelNum(), 2);
    // Read from the preference store itself, which shows that the new number was written there and
    // not just kept in the profile object.
    EXPECT_EQ(engine::PreferenceStore::instance()->getInt("LevelNum", 0), 2);
    auto complete = w.records("sound", "level_complete", from);
    auto win = w.records("sound", R"("clip":"Win")", from);
    ASSERT_EQ(complete.size(), 1u);
    ASSERT_EQ(win.size(), 1u);
    // The tolerance of 0.02 s is slightly more than one frame of 1/60 s, as a wait can end only on
    // a frame.
    EXPECT_NEAR(complete[0].t - t0, 0.7, 0.02);
    EXPECT_NEAR(win[0].t - t0, 1.7, 0.02);
    EXPECT_EQ(play.CurrentLevel, 1);  // still the level just won
    auto screens = w.records("screen", R"("name":"SuccScreen","op":"open")", from);
    ASSERT_EQ(screens.size(), 1u);
    w.seconds(2.1);
    auto levels = w.records("level", "", from);
    ASSERT_EQ(levels.size(), 1u);
    // The 1.7 s up to the screen plus its two seconds on show make 3.7 s.
    EXPECT_NEAR(levels[0].t - t0, 3.7, 0.02);
    EXPECT_NE(levels[0].line.find(R"("number":2,"index":1)"), std::string::npos);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    // A single Result record shows that the repeated GameSuccess and the GameFail after it did not
    // enter the state again.
    EXPECT_EQ(w.records("state", "Result", from).size(), 1u);
    EXPECT_EQ(w.records("log", "Pass Level :1", from).size(), 1u);
    // The next Gaming empties the pop-ups.
    w.frames(1);
    EXPECT_EQ(SuccScreen::Instance(), nullptr);
}

TEST(GamePlay, SkippingShowsTheSuccessScreenHalfASecondAfterTheWin) {
    ControllerWorld w(3);
    double t0 = w.world().time().gameTime();
    size_t from = w.recordCount();
    w.play().IsSkipping = true;
    w.play().GameSuccess();
    // Barely past the half second: with the full sequence the screen would not come until 1.7 s.
    w.seconds(0.52);
    auto win = w.records("sound", R"("clip":"Win")", from);
    ASSERT_EQ(win.size(), 1u);
    EXPECT_NEAR(win[0].t - t0, 0.5, 0.02);
    EXPECT_NE(SuccScreen::Instance(), nullptr);
}

TEST(GamePlay, ATrapLossRestartsTheSameEntryOneFrameLater) {
    ControllerWorld w(2);
    GamePlay& play = w.play();
    size_t from = w.recordCount();
    // Frames are counted here instead of seconds, because the sound and the reload are both due in
    // the very next frame.
    std::int64_t f0 = w.world().time().frameCount();
    play.GameFail();
    EXPECT_EQ(play.gameState, GameState::Result);
    // The flag is up while the restart is pending and must be down again once the level has been
    // reloaded.
    EXPECT_TRUE(play.isRestart);
    w.frames(2);
    auto fail = w.records("sound", R"("clip":"Fail")", from);
    auto levels = w.records("level", "", from);
    ASSERT_EQ(fail.size(), 1u);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(fail[0].frame, f0 + 1);
    EXPECT_EQ(levels[0].frame, f0 + 1);
    EXPECT_NE(levels[0].line.find(R"("number":2,"index":1)"), std::string::npos);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    EXPECT_FALSE(play.isRestart);
    // A loss leaves the profile's level where it was.
    EXPECT_EQ(GGame::Game::User().LevelNum(), 2);
    // The first failure of the player's own level is reported once.
    EXPECT_EQ(GGame::Game::User().LevelFailNew.Value(), 2);
}

TEST(GamePlay, AFallShowsTheFallCameraThenTheSoundThenRestarts) {
    ControllerWorld w(1);
    GamePlay& play = w.play();
    size_t from = w.recordCount();
    double t0 = w.world().time().gameTime();
    // Set by hand before GameFail, since it selects the slower closing with the camera; without it
    // the restart would come one frame later, as after a trap.
    play.IsFallDead = true;
    play.GameFail();
    w.frames(1);
    // The virtual camera with the higher priority is the one shown, so the two values have to be
    // swapped together.
    EXPECT_EQ(play.CMFallDead->priority, 10);
    EXPECT_EQ(play.CMDefault->priority, 0);
    // One frame, 0.3 s and 0.7 s add up to about 1.02 s, so by now the restart is over and the
    // default camera must have its priority back.
    w.seconds(1.1);
    auto fail = w.records("sound", R"("clip":"Fail")", from);
    auto levels = w.records("level", "", from);
    ASSERT_EQ(fail.size(), 1u);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NEAR(fail[0].t - t0, 1.0 / 60.0 + 0.3, 0.02);
    EXPECT_NEAR(levels[0].t - fail[0].t, 0.7, 0.02);
    EXPECT_EQ(play.CMDefault->priority, 10);
    EXPECT_FALSE(play.IsFallDead);
}

TEST(GamePlay, EveryNumberBallFloatingInTheWaterShowsAboveTheMainSceneWaterSurface) {
    // A ball in the water rests with its centre at FallDeadCameraMinY - 0.2 x scale; the sphere's
    // radius is half its scale. The surface must lie between its centre and its top for every size.
    ControllerWorld w(1);
    GamePlay& play = w.play();
    ASSERT_TRUE(play.Water.get());
    ASSERT_TRUE(play.GameConfig.get());
    float surface = play.Water->transform().position().y;
    float minY = play.GameConfig->FallDeadCameraMinY;
    // With an empty list the loop below would pass without checking a single ball.
    ASSERT_FALSE(play.GameConfig->BallTemplates.empty());
    for (const engine::TemplateRef& tpl : play.GameConfig->BallTemplates) {
        std::optional<Ball::Look> look = Ball::LookOf(w.world().assets(), tpl);
        ASSERT_TRUE(look.has_value());
        // For scale s the centre lies at minY - 0.2s and the top at minY + 0.3s. The band between
        // them shrinks with the ball, so the smallest one sets the tightest limits on the surface.
        float centre = minY - 0.2f * look->scale;
        EXPECT_LT(centre, surface) << look->scale;
        EXPECT_GT(centre + 0.5f * look->scale, surface) << look->scale;
    }
}

TEST(GamePlay, PastTheCatalogueARandomLaterEntryIsKeptOnRestartAndDrawnAnewAfterAWin) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // A hundred levels in the catalogue: level 101 is the first past the end, and the draw is
        // from the third entry to the last (index 2 … 99).
        ControllerWorld w(101, seed);
        // The index comes from the trace because CurrentLevel holds just the number, 101, and not
        // the entry that was drawn for it.
        int first = w.lastLevelIndex();
        EXPECT_GE(first, 2) << seed;
        EXPECT_LE(first, 99) << seed;
        w.play().GameFail();
        w.frames(3);
        // A new draw from the 98 entries could repeat the old one by chance, so several seeds are
        // tried.
        EXPECT_EQ(w.lastLevelIndex(), first) << seed;
        w.play().GameSuccess();
        w.seconds(4.0);
        EXPECT_EQ(w.play().CurrentLevel, 102);
        // Level 102 is past the end too, so the range is the same. The new index is not compared
        // with the first, as a fresh draw may rightly hit the same entry.
        EXPECT_GE(w.lastLevelIndex(), 2) << seed;
        EXPECT_LE(w.lastLevelIndex(), 99) << seed;
    }
}

TEST(GamePlay, PressesAreTakenOnlyWhenTheStageIsReadyInGamingAndFromTheSameFinger) {
    ControllerWorld w(1);
    GamePlay& play = w.play();
    play.ResetGame(false);  // loading again: presses wait for the stage
    play.OnPointerDown(pointer(1));
    EXPECT_FALSE(play.IsPressed());
    // Long enough for the stage to become ready again, which the next check confirms before the
    // presses are tried.
    w.seconds(0.4);
    ASSERT_TRUE(play.IsStageReady);
    play.OnPointerDown(pointer(1));
    EXPECT_TRUE(play.IsPressed());
    play.OnPointerDown(pointer(2));  // a second finger changes nothing
    // The release of the second finger must be ignored as well, or lifting it would end the first
    // finger's press.
    play.OnPointerUp(pointer(2));
    EXPECT_TRUE(play.IsPressed());
    // Set by hand to show that releasing the finger that pressed clears the hold along with the
    // press.
    play.IsHolding = true;
    play.OnPointerUp(pointer(1));
    EXPECT_FALSE(play.IsPressed());
    EXPECT_FALSE(play.IsHolding);
    play.EnterHallState();
    play.OnPointerDown(pointer(1));
    EXPECT_FALSE(play.IsPressed());
}

TEST(GamePlay, ALevelChosenInTheHallIsPlayedAndTheNextResetTakesTheProfileLevelAgain) {
    ControllerWorld w(4);
    GamePlay& play = w.play();
    play.EnterHallState();
    EXPECT_EQ(play.gameState, GameState::Hall);
    // Play takes a level number, so 2 means entry 1, although the profile stands at 4.
    play.Play(2);
    w.seconds(0.4);
    EXPECT_EQ(play.CurrentLevel, 2);
    EXPECT_EQ(w.lastLevelIndex(), 1);
    // The choice from the hall lasts for one load: this restart goes back to the profile's level
    // 4, entry 3.
    play.Restart();
    w.frames(2);
    EXPECT_EQ(play.CurrentLevel, 4);
    EXPECT_EQ(w.lastLevelIndex(), 3);
}

TEST(GamePlay, ReviveOnlyEntersGamingAgain) {
    ControllerWorld w(1);
    GamePlay& play = w.play();
    size_t from = w.recordCount();
    // Result is entered directly because GameFail would also start the closing sequence and reload
    // the level.
    play.EnterResultState(false);
    EXPECT_EQ(play.gameState, GameState::Result);
    play.Revive();
    w.frames(2);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    // No level record means that the same level instance goes on.
    EXPECT_TRUE(w.records("level", "", from).empty());
}

TEST(GamePlay, TheResetControlRestartsARunningLevelButNotAFinishedOne) {
    ControllerWorld w(2);
    GamePlay& play = w.play();
    size_t from = w.recordCount();
    play.RestartRun();
    w.frames(2);
    ASSERT_EQ(w.records("level", "", from).size(), 1u);
    play.GameSuccess();
    play.RestartRun();
    w.frames(2);
    // The count still runs from the same starting index, so the one record is the first restart's
    // and the second call added none. Two frames were enough for the first reload to show.
    EXPECT_EQ(w.records("level", "", from).size(), 1u);
    EXPECT_EQ(play.gameState, GameState::Result);
}

TEST(GamePlay, NextOnTheSuccessScreenLoadsTheNextLevelOnceAndTheSequenceDoesNotLoadItAgain) {
    ControllerWorld w(1);
    GamePlay& play = w.play();
    play.GameSuccess();
    // The success screen opens 1.7 s after the win, so it is up by now with its own two-second
    // wait still pending.
    w.seconds(1.8);
    ASSERT_NE(SuccScreen::Instance(), nullptr);
    size_t from = w.recordCount();
    SuccScreen::Instance()->ClickNextLevel();
    w.seconds(4.0);  // well past the sequence's own reset, 2 s after the screen opened
    auto levels = w.records("level", "", from);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NE(levels[0].line.find(R"("number":2,"index":1)"), std::string::npos);
    EXPECT_EQ(play.CurrentLevel, 2);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    // The win was stored when the screen opened; the button must not move the profile on a second
    // time.
    EXPECT_EQ(GGame::Game::User().LevelNum(), 2);
}

TEST(GamePlay, TheHallHoldsTheLevelInPlayAndLeavingItForTheRunResumesIt) {
    struct Case {
        const char* name;
        bool won;  // the run was won just before the player went to the hall
    };
    for (const Case c : {Case{"rolling", false}, Case{"just won", true}}) {
        ControllerWorld w(1);
        GamePlay& play = w.play();
        // Gives the ball time to get going, so that holding it still in the hall means something.
        w.seconds(0.5);
        if (c.won) play.GameSuccess();
        const glm::vec3 at = play.Level->Player->PlayerBall->transform().position();
        play.EnterHallState();
        size_t from = w.recordCount();
        // Far longer than the 3.7 s of the success sequence: if its waits kept counting in the
        // hall, the stored level, the sounds and the next level would all show up here.
        w.seconds(30.0);
        EXPECT_TRUE(w.records("ball", "", from).empty()) << c.name;
        EXPECT_TRUE(w.records("level", "", from).empty()) << c.name;
        EXPECT_TRUE(w.records("sound", "", from).empty()) << c.name;
        EXPECT_EQ(GGame::Game::User().LevelNum(), 1) << c.name;
        EXPECT_EQ(play.gameState, GameState::Hall) << c.name;
        const glm::vec3 still = play.Level->Player->PlayerBall->transform().position();
        EXPECT_LT(glm::distance(still, at), 1e-4f) << c.name;

        play.EnterGameState();
        w.seconds(2.0);
        if (c.won) {
            // Two seconds are past the 1.7 s at which the win is stored but short of the 3.7 s at
            // which the next level loads, so the profile has moved on while the won level is still
            // in place.
            EXPECT_EQ(GGame::Game::User().LevelNum(), 2) << "the held success sequence goes on";
        } else {
            // More than one unit from the held position can be reached only if the ball is moving
            // again.
            EXPECT_GT(glm::distance(play.Level->Player->PlayerBall->transform().position(), at), 1.0f)
                << "the ball rolls on";
        }
    }
}
