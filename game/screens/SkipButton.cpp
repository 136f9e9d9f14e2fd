/*
 * Polls for a rewarded video, shows or hides the skip button to match, and keeps the reset button
 * placed accordingly. A press hides the button and starts the video; its callback turns a rewarded
 * viewing into a won level.
 */
#include "game/screens/SkipButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/gameplay/GamePlay.h"

void SkipButton::onCreate() {
    if (engine::GameObject* reset = ResetButton.get()) {
        // Must be read before placeResetButton first runs, since that may move the button to 0 and
        // lose the template's position.
        if (auto* rect = reset->getComponent<engine::RectTransform>()) m_resetX = rect->anchoredPosition().x;
    }
}

void SkipButton::placeResetButton() {
    engine::GameObject* reset = ResetButton.get();
    auto* rect = reset ? reset->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    engine::GameObject* skip = Button.get();
    const float x = skip && skip->activeSelf() ? m_resetX : 0.0f;
    if (rect->anchoredPosition().x != x) rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}

void SkipButton::onUpdate() {
    // Runs before the state test, so the layout also follows the button outside play.
    placeResetButton();
    GamePlay* play = GamePlay::Instance();
    if (!play || !play->IsGameState()) return;
    double now = world().time().gameTime();
    // After a press at 10.0 polling rests until past 12.0, so the button just hidden does not come
    // straight back. A poll at 12.1 is followed by the next after 12.6.
    if (now - m_lastClickSkipTime > 2.0 && now - m_lastCheckVideoTime > 0.5) {
        UpdateSkipButton();
        m_lastCheckVideoTime = now;
    }
}

void SkipButton::UpdateSkipButton() {
    if (!EnableSkip) return;
    GamePlay* play = GamePlay::Instance();
    // With no controller the level counts as 1, which is below the default StartShowLevel of 3.
    int level = play ? play->CurrentLevel : 1;
    Ads* ads = Ads::Instance();
    bool show = level >= StartShowLevel && ads && ads->IsRewardedVideoReady(AdPlacement::SkipReward);
    engine::GameObject* button = Button.get();
    if (button && button->activeSelf() != show) button->setActive(show);
}

void SkipButton::Hide() {
    if (engine::GameObject* button = Button.get()) button->setActive(false);
}

void SkipButton::OnClickSkip() {
    m_lastClickSkipTime = world().time().gameTime();
    Hide();
    Ads* ads = Ads::Instance();
    if (!ads) return;
    // The callback captures nothing and fetches the singletons again, so it does not depend on
    // this component still existing when the video ends.
    ads->ShowRewardedVideo(
        [](bool isReqSucc, bool isRewarded, Advertiser) {
            if (!isReqSucc || !isRewarded) return;
            GamePlay* play = GamePlay::Instance();
            if (!play) return;
            // Level and analytics are recorded before GameSuccess, so they name the skipped level
            // even if that call changes CurrentLevel.
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = play->CurrentLevel;
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SkipClick(play->CurrentLevel);
            // Raised first so that GameSuccess runs with the flag already set.
            play->IsSkipping = true;
            play->GameSuccess();
        },
        AdPlacement::SkipReward);
}

void SkipButton::Bind(engine::TypeRegistry& registry) {
    registry.component<SkipButton>("SkipButton")
        .field("Button", &SkipButton::Button)
        .field("EnableSkip", &SkipButton::EnableSkip)
        .field("StartShowLevel", &SkipButton::StartShowLevel)
        .field("ResetButton", &SkipButton::ResetButton)
        .operation("OnClickSkip", &SkipButton::OnClickSkip)
        .operation("Hide", &SkipButton::Hide);
}
