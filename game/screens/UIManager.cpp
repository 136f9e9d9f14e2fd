/*
 * Turns the controller's run events into what the player sees. Follow receives each event and
 * either toggles a persistent screen, passes level, progress and score to the run screen, or
 * creates a pop-up from its template through createUnder. The switches to hall, run and result
 * empty Popup, so a pop-up belonging to the new state has to be made after the switch. Fail,
 * pause, shop and the pop-up skin reward have no event in Follow and are shown by calling their
 * methods.
 */
#include "game/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/GameFramework/TransformExtension.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/TouchPad.h"
#include "game/screens/FailScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/GuideScreen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PausedScreen.h"
#include "game/screens/SuccScreen.h"

void UIManager::onCreate() {
    // A second manager removes its own object and returns before adding a listener, so the first
    // one stays the instance and events are not handled twice.
    if (s_instance) {
        world().destroy(&gameObject());
        return;
    }
    s_instance = this;
    GamePlay::RunEvents().AddListener(this, [this](const RunEvent& event) { Follow(event); });
}

void UIManager::Follow(const RunEvent& event) {
    switch (event.kind) {
        case RunEventKind::Started:
            // The settings overlay is created and then removed at once, together with anything
            // else under Top. In the reverse order it would stay on screen at the start of the
            // run.
            ShowSettingScreen();
            if (Top) TransformExtension::DestroyChildren(Top->transform());
            break;
        case RunEventKind::ScoreChanged:
            SetScore(event.score);
            break;
        case RunEventKind::LevelLoaded:
            if (LoadingScreen) LoadingScreen->setActive(false);
            break;
        case RunEventKind::GameEntered:
            ShowGameUI();
            ResetGameScreen(event.level, event.progress, event.score);
            break;
        case RunEventKind::HallEntered:
            ShowHallUI();
            // The run screen has just been switched off, yet its values are still written, so it
            // already holds the right level, progress and score when it is next shown.
            ResetGameScreen(event.level, event.progress, event.score);
            break;
        case RunEventKind::ResultEntered:
            ShowResultUI();
            break;
        case RunEventKind::SuccessStarted:
            // Only the run screen reacts here; the success pop-up waits for SuccessShown.
            if (::GameScreen* screen = GameScreen.get()) screen->Hide();
            break;
        case RunEventKind::SuccessShown:
            ShowSuccScreen();
            break;
        case RunEventKind::RewardOpened:
            // The manager switches off its own object, so its listener has to keep working while
            // inactive: the RewardClosed event that switches it back on arrives through the same
            // Follow.
            gameObject().setActive(false);
            break;
        case RunEventKind::RewardClosed:
            gameObject().setActive(true);
            break;
    }
}

// Takes the base class so that one helper serves every screen type. The conversion needs the full
// class definitions, which is why the screen headers are included here and only declared in the
// header. A null screen is skipped.
void UIManager::setActive(const engine::Component* screen, bool active) {
    if (screen) screen->gameObject().setActive(active);
}

void UIManager::clearPopup() {
    if (engine::GameObject* popup = Popup.get()) TransformExtension::DestroyChildren(popup->transform());
}

// An invalid template gives nullptr instead of an object, so a pop-up or overlay without a
// template simply does not appear.
engine::GameObject* UIManager::createUnder(const engine::TemplateRef& tpl, const engine::ObjectRef& parent) {
    if (!tpl.valid()) return nullptr;
    return world().instantiate(tpl, parent.get());
}

void UIManager::SetScore(int score) {
    if (::GameScreen* screen = GameScreen.get()) screen->SetScore(score);
}

void UIManager::SetProgresss(float p) {
    if (::GameScreen* screen = GameScreen.get()) screen->SetProgresss(p, false);
}

void UIManager::ResetGameScreen(int levelNum, float progress, int score) {
    if (::GameScreen* screen = GameScreen.get()) {
        screen->SetLevel(levelNum);
        screen->SetProgresss(progress, false);
        screen->SetScore(score);
    }
}

void UIManager::ShowHallUI() {
    setActive(GameScreen.get(), false);
    setActive(MainScreen.get(), true);
    setActive(TouchPad.get(), true);
    clearPopup();
}

void UIManager::ShowGameUI() {
    setActive(GameScreen.get(), true);
    setActive(MainScreen.get(), false);
    setActive(TouchPad.get(), true);
    clearPopup();
    // Written to the hall after it was switched off; ShowHallUI does not set it back to true.
    if (::MainScreen* hall = MainScreen.get()) hall->NeedClickToStart = false;
}

// Empties Popup, so ShowSuccScreen and ShowFailUI have to come after it; called before, their new
// screen would be destroyed here.
void UIManager::ShowResultUI() {
    setActive(MainScreen.get(), false);
    setActive(TouchPad.get(), false);
    clearPopup();
}

void UIManager::ShowFailUI() {
    setActive(GameScreen.get(), false);
    // The check asks for a live fail screen anywhere, not just under Popup, so repeated calls do
    // not stack screens.
    if (!FailScreen::Instance()) createUnder(FailureScreenTemplate, Popup);
}

void UIManager::ShowSuccScreen() {
    if (!SuccScreen::Instance()) createUnder(SuccScreenTemplate, Popup);
}

void UIManager::ShowPausedScreen() {
    if (!PausedScreen::Instance()) createUnder(PausedScreenTemplate, Popup);
}

// A reward made here sits outside the scene named "SkinReward", which is how SkinReward::NextLevel
// knows that it must destroy itself.
engine::GameObject* UIManager::ShowSkinReward() { return createUnder(SkinRewardTemplate, Popup); }

void UIManager::ShowSettingScreen() { createUnder(SettingScreenTemplate, Top); }

void UIManager::ShowShopScreen() { createUnder(ShopScreenTemplate, Top); }

// The strings are the names under which fields and operations are registered, so renaming a member
// in C++ does not require renaming its string. ShowSkinReward is not among the operations.
void UIManager::Bind(engine::TypeRegistry& registry) {
    registry.component<UIManager>("UIManager")
        .field("CoinUi", &UIManager::CoinUi)
        .field("Top", &UIManager::Top)
        .field("Popup", &UIManager::Popup)
        .field("ScoreTipRoot", &UIManager::ScoreTipRoot)
        .field("MainScreen", &UIManager::MainScreen)
        .field("GameScreen", &UIManager::GameScreen)
        .field("GuideScreen", &UIManager::GuideScreen)
        .field("TouchPad", &UIManager::TouchPad)
        .field("LoadingScreen", &UIManager::LoadingScreen)
        .field("SuccScreenTemplate", &UIManager::SuccScreenTemplate)
        .field("FailureScreenTemplate", &UIManager::FailureScreenTemplate)
        .field("ReviveScreenTemplate", &UIManager::ReviveScreenTemplate)
        .field("PausedScreenTemplate", &UIManager::PausedScreenTemplate)
        .field("SkinRewardTemplate", &UIManager::SkinRewardTemplate)
        .field("SettingScreenTemplate", &UIManager::SettingScreenTemplate)
        .field("ShopScreenTemplate", &UIManager::ShopScreenTemplate)
        .field("ScoreTipTemplate", &UIManager::ScoreTipTemplate)
        .operation("ShowHallUI", &UIManager::ShowHallUI)
        .operation("ShowGameUI", &UIManager::ShowGameUI)
        .operation("ShowResultUI", &UIManager::ShowResultUI)
        .operation("ShowReviveUI", &UIManager::ShowReviveUI)
        .operation("ShowFailUI", &UIManager::ShowFailUI)
        .operation("ShowSuccScreen", &UIManager::ShowSuccScreen)
        .operation("ShowPausedScreen", &UIManager::ShowPausedScreen)
        .operation("ShowSettingScreen", &UIManager::ShowSettingScreen)
        .operation("ShowShopScreen", &UIManager::ShowShopScreen);
}
