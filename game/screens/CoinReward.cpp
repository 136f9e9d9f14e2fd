/*
 * Runs the coin reward screen from offer to next level. onStart works out the offer; the player
 * then takes it tripled through a rewarded video or as it stands through OnClickNoThank. Both ways
 * meet in startBurst, which lets one payout through and hands the amount to the CoinFly component
 * after a short animation. CoinFlyEnd, a named operation, continues from there: it may show an
 * interstitial, and then NextLevel closes the screen. m_burstStarted and m_leaving keep the payout
 * and the exit from happening twice.
 */
#include "game/screens/CoinReward.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/CoinFly.h"
#include "game/screens/CoinUI.h"

namespace {

int currentLevel() {
    GamePlay* play = GamePlay::Instance();
    return play ? play->CurrentLevel : 1;
}

void buttonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
}

void setActive(const engine::ObjectRef& ref, bool active) {
    if (engine::GameObject* o = ref.get()) o->setActive(active);
}

}  // namespace

// No coins collected gives an offer of 300 and 50 collected gives 450; the video then pays three
// times that, 900 or 1350.
int CoinReward::OfferFor(int coinCollected) { return 3 * coinCollected + 300; }

void CoinReward::onStart() {
    GamePlay* play = GamePlay::Instance();
    if (engine::Text* text = LevelText.get()) text->setText("Level " + std::to_string(currentLevel()));
    m_coin = OfferFor(play ? play->CoinCollected : 0);
    if (engine::Text* text = CoinText.get()) text->setText("+" + std::to_string(m_coin));
    setActive(TouchMask, false);
    if (::CoinFly* fly = CoinFly.get()) {
        // Points the flight at this screen's own counter, replacing whatever the component had
        // set.
        fly->CoinUi = CoinUI ? &CoinUI->gameObject() : nullptr;
    } else {
        engine::Log::error("coin reward: no CoinFly set; the coins cannot fly");
    }
    setActive(BtnNoThank, false);
    // Scheduling the button, even with no delay, lets the video reward cancel it by name.
    invoke("ShowNoThank", 0.0);
}

void CoinReward::ShowNoThank() { setActive(BtnNoThank, true); }

void CoinReward::OnOpenAnimFinish() {
    if (engine::Animator* anim = ScreenAnim.get()) anim->setEnabled(false);
}

void CoinReward::OnClickGet() {
    buttonSound();
    Ads* ads = Ads::Instance();
    if (!ads) {
        engine::Log::warning("coin reward: no ad manager; the video offer stays");
        return;
    }
    // The video's result can arrive after this screen has gone, so the callback looks the screen
    // up again before touching it.
    engine::ComponentRef<CoinReward> self(this);
    ads->ShowRewardedVideo(
        [self](bool isReqSucc, bool isRewarded, Advertiser) {
            // A video that failed or was not watched to its reward changes nothing, and both
            // choices stay open.
            if (!isReqSucc || !isRewarded) return;
            CoinReward* screen = self.get();
            if (!screen) return;
            // The player may have taken the plain offer while the video was pending; this check
            // comes before the analytics so that such a reward is neither paid nor recorded.
            if (screen->m_burstStarted) {
                engine::Log::warning("coin reward: a video reward came after the coins had gone; nothing more is paid");
                return;
            }
            const int level = currentLevel();
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_GoldClick(level);
            // Cancelled before hiding, otherwise a pending call could bring the button back.
            screen->cancelInvoke("ShowNoThank");
            setActive(screen->BtnNoThank, false);
            setActive(screen->TouchMask, true);
            screen->startBurst(3 * screen->m_coin);
        },
        AdPlacement::Coin);
}

void CoinReward::OnClickNoThank() {
    buttonSound();
    if (m_burstStarted) return;
    setActive(TouchMask, true);
    // Only this path asks for an interstitial after the coins; a player who watched the video goes
    // straight on.
    m_playAds = true;
    startBurst(m_coin);
}

bool CoinReward::startBurst(int coin) {
    if (m_burstStarted) return false;
    m_burstStarted = true;
    // The flag is set before the routine starts, so a second tap during the routine's 0.45 s wait
    // is already refused.
    startRoutine(FlyCoinsCo(coin));
    return true;
}

engine::Routine CoinReward::FlyCoinsCo(int coin) {
    if (engine::Animator* anim = Anim.get()) anim->play("Get");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("Cash_Appear", 1.0f);
    co_await engine::waitSeconds(0.45);
    if (::CoinFly* fly = CoinFly.get()) fly->FlyCoin(coin);
}

void CoinReward::CoinFlyEnd() {
    setActive(TouchMask, false);
    if (!m_playAds) {
        NextLevel();
        return;
    }
    const int level = currentLevel();
    Ads* ads = Ads::Instance();
    // The null test comes before CanPlayInterstitial, which needs the manager. If any condition
    // rules the ad out, the next level starts at once.
    if (GAWrapper::InterstitialBeforeResult() || !ads || !ads->CanPlayInterstitial(level)) {
        NextLevel();
        return;
    }
    engine::Log::info("Play ads");
    engine::ComponentRef<CoinReward> self(this);
    ads->ShowInterstitial([self, level](bool isReqSucc, bool, Advertiser) {
        if (isReqSucc) {
            if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SuccessPageInterstitialOnClickNext(level);
        }
        // Outside the success branch on purpose: a failed ad request must not leave the player
        // stuck on this screen.
        if (CoinReward* screen = self.get()) screen->NextLevel();
    });
}

void CoinReward::NextLevel() {
    // The scene goes at the end of the frame; a second call in between would start two levels.
    if (m_leaving) return;
    m_leaving = true;
    if (GamePlay* play = GamePlay::Instance()) play->CloseCoinReward();
}

void CoinReward::Bind(engine::TypeRegistry& registry) {
    registry.component<CoinReward>("CoinReward")
        .field("LevelText", &CoinReward::LevelText)
        .field("CoinText", &CoinReward::CoinText)
        .field("BtnNoThank", &CoinReward::BtnNoThank)
        .field("ScreenAnim", &CoinReward::ScreenAnim)
        .field("Anim", &CoinReward::Anim)
        .field("TouchMask", &CoinReward::TouchMask)
        .field("CoinUI", &CoinReward::CoinUI)
        .field("CoinFly", &CoinReward::CoinFly)
        .operation("OnClickGet", &CoinReward::OnClickGet)
        .operation("OnClickNoThank", &CoinReward::OnClickNoThank)
        .operation("CoinFlyEnd", &CoinReward::CoinFlyEnd)
        .operation("ShowNoThank", &CoinReward::ShowNoThank)
        .operation("OnOpenAnimFinish", &CoinReward::OnOpenAnimFinish)
        .operation("NextLevel", &CoinReward::NextLevel);
}
