/*
 * Turns the run screen's button presses into calls on the controller, screen manager, ads,
 * analytics and audio. Each of these is looked up at the moment of use and skipped when absent, so
 * the screen holds no pointers to them. Ad results arrive through callbacks, which look everything
 * up again.
 */
#include "game/screens/GameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/UIManager.h"

namespace {

// Falls back to level 1 when no controller is live.
int currentLevel() {
    GamePlay* play = GamePlay::Instance();
    return play ? play->CurrentLevel : 1;
}

void buttonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
}

}  // namespace

// Gives the label a valid text until SetLevel is called with the real level.
void GameScreen::onCreate() { SetLevel(1); }

void GameScreen::SetLevel(int lv) {
    if (engine::Text* text = LevelText.get()) text->setText("LEVEL " + std::to_string(lv));
}

void GameScreen::Hide() { gameObject().setActive(false); }

void GameScreen::OnClickSkin() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowShopScreen();
    if (GAWrapper* ga = GAWrapper::Instance()) {
        ga->DE_Shop();
        ga->PE_ClickShop(currentLevel());
    }
}

void GameScreen::OnClickSetting() {
    buttonSound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowSettingScreen();
}

void GameScreen::OnClickBack() {
    if (GamePlay* play = GamePlay::Instance()) play->EnterHallState();
}

void GameScreen::OnClickSkip() {
    buttonSound();
    Ads* ads = Ads::Instance();
    if (!ads) return;
    // The callback captures nothing, so it does not depend on this screen still existing when the
    // video ends.
    ads->ShowRewardedVideo(
        [](bool isReqSucc, bool isRewarded, Advertiser) {
            // Recorded before the result is checked, so a failed or unrewarded video also updates
            // it.
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = currentLevel();
            if (!isReqSucc || !isRewarded) return;
            if (GamePlay* play = GamePlay::Instance()) {
                // The reset comes before entering the game state, the same order the hall uses
                // when a level is chosen.
                play->ResetGame(false);
                play->EnterGameState();
            }
        },
        AdPlacement::SkipReward);
}

void GameScreen::OnClickReset() {
    GamePlay* play = GamePlay::Instance();
    // With no controller the method carries on: the sound and analytics still run, but the level
    // reads as 1, so no ad is requested.
    if (play && play->gameState == GameState::Result) return;
    buttonSound();
    engine::Log::info("reset game");
    int level = currentLevel();
    Ads* ads = Ads::Instance();
    // At level 3 the test stops at the first condition and CanPlayInterstitial is not asked; from
    // level 4 it decides.
    if (level >= 4 && ads && ads->CanPlayInterstitial(level)) {
        ads->ShowInterstitial([](bool isReqSucc, bool, Advertiser) {
            // Only an interstitial whose request succeeded is reported as played. The level is
            // read again here, so it is the one current when the callback runs.
            if (!isReqSucc) return;
            if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(currentLevel());
        });
    }
    if (GAWrapper* ga = GAWrapper::Instance()) {
        ga->PE_ResetClick(level);
        ga->PE_CompleteReplaypageTimes(level);
    }
    if (play) ++play->ResetCount;
    if (engine::Animator* anim = BtnResset.get()) anim->play("Click", 0, 0.0f);
}

void GameScreen::OnCountDownFinished() {
    if (GamePlay* play = GamePlay::Instance()) play->GameSuccess();
}

void GameScreen::Bind(engine::TypeRegistry& registry) {
    registry.component<GameScreen>("GameScreen")
        .field("LevelText", &GameScreen::LevelText)
        .field("BtnResset", &GameScreen::BtnResset)
        .operation("OnClickSkin", &GameScreen::OnClickSkin)
        .operation("OnClickSetting", &GameScreen::OnClickSetting)
        .operation("OnClickBack", &GameScreen::OnClickBack)
        .operation("OnClickSkip", &GameScreen::OnClickSkip)
        .operation("OnClickReset", &GameScreen::OnClickReset)
        .operation("OnCountDownFinished", &GameScreen::OnCountDownFinished)
        .operation("Hide", &GameScreen::Hide);
}
