/*
 * Fills in the level label when the screen starts, then leads each way off the screen to
 * GamePlay::NextLevel. The button may put an interstitial in between, and then the ad's callback,
 * not the click, moves the game on. The bindings at the end let the scene fill the fields and call
 * the methods by name.
 */
#include "game/screens/SuccScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"

void SuccScreen::onStart() {
    GamePlay* play = GamePlay::Instance();
    if (engine::Text* text = LevelText.get()) text->setText("LEVEL " + std::to_string(play ? play->CurrentLevel : 1));
}

void SuccScreen::ClickNextLevel() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
    GamePlay* play = GamePlay::Instance();
    // Read before the ad starts, because CurrentLevel may have moved on when the callback runs and
    // the ad records must name the level just finished.
    int level = play ? play->CurrentLevel : 1;
    Ads* ads = Ads::Instance();
    if (GAWrapper::InterstitialBeforeResult() || !ads || !ads->CanPlayInterstitial(level)) {
        NextLevel();
        return;
    }
    // The callback captures the level number but not the screen, and looks the singletons up
    // again. A failed request skips only the two records; the next level starts either way.
    ads->ShowInterstitial([level](bool isReqSucc, bool, Advertiser) {
        if (isReqSucc) {
            if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SuccessPageInterstitialOnClickNext(level);
        }
        // The screen may have been removed by the controller's own next level meanwhile.
        if (GamePlay* p = GamePlay::Instance()) p->NextLevel();
    });
}

void SuccScreen::NextLevel() {
    if (GamePlay* play = GamePlay::Instance()) play->NextLevel();
}

void SuccScreen::CoinFlyEnd() {
    if (engine::GameObject* mask = TouchMask.get()) mask->setActive(false);
    NextLevel();
}

void SuccScreen::Bind(engine::TypeRegistry& registry) {
    registry.component<SuccScreen>("SuccScreen")
        .field("LevelText", &SuccScreen::LevelText)
        .field("SuccTexts", &SuccScreen::SuccTexts)
        .field("Emoji", &SuccScreen::Emoji)
        .field("TouchMask", &SuccScreen::TouchMask)
        .operation("ClickNextLevel", &SuccScreen::ClickNextLevel)
        .operation("NextLevel", &SuccScreen::NextLevel)
        .operation("CoinFlyEnd", &SuccScreen::CoinFlyEnd)
        .operation("ClickVideo", &SuccScreen::ClickVideo);
}
