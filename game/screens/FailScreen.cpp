/*
 * Turns the end of a countdown, a tap on the video button or a tap on the decline button into a
 * revive or a level restart. The three paths share m_break: whichever comes first sets it, and the
 * others then return at once. The two taps also kill the countdown sequence. Ad results arrive
 * later through callbacks, which check that the screen still exists before they touch the run.
 */
#include "game/screens/FailScreen.h"

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFramework/RandomTools.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/VideoButton.h"

namespace {

// Without a GamePlay the level counts as 1, so the analytics and the ad rules still get a number.
int currentLevel() {
    GamePlay* play = GamePlay::Instance();
    return play ? play->CurrentLevel : 1;
}

void restartLevel() {
    if (GamePlay* play = GamePlay::Instance()) play->Restart();
}

}  // namespace

void FailScreen::onStart() {
    if (engine::Image* face = Emoji.get()) {
        if (EmojiSprites.empty()) {
            engine::Log::error("FailScreen: no pictures for the face (EmojiSprites is empty)");
        } else {
            face->setSprite(RandomTools::PickRandomOne(EmojiSprites));
        }
    }
    if (!CanRevive) {
        // Only the face: the offer and its controls stay hidden.
        for (engine::GameObject* part : {BtnNoThank.get(), VideoButton ? &VideoButton->gameObject() : nullptr,
                                         CountdownText ? &CountdownText->gameObject() : nullptr,
                                         CountdownProgress ? &CountdownProgress->gameObject() : nullptr})
            if (part) part->setActive(false);
        // Nothing has been scheduled yet, so this variant has no countdown that could restart the
        // level and no delayed call that would bring the hidden decline button back.
        return;
    }
    if (engine::Image* ring = CountdownProgress.get()) ring->setFillAmount(1.0f);
    if (engine::Text* digit = CountdownText.get()) digit->setText(std::to_string(kCountdownSeconds));

    if (engine::GameObject* mask = TouchMask.get()) mask->setActive(false);
    if (engine::GameObject* decline = BtnNoThank.get()) {
        decline->setActive(false);
        // The video button is asked now rather than trusted: its own first frame may come after
        // this one, and a ready video would then look missing and bring the decline button at once.
        ::VideoButton* video = VideoButton.get();
        if (video) video->UpdateVideoButton(false);
        // With no usable video button there would be nothing to choose at first, so the decline
        // button shows at once; otherwise it waits for the call scheduled below.
        if (!video || !video->IsEnable()) decline->setActive(true);
    }
    invoke("ShowNoThank", kShowNoThankSeconds);
    // This pulse belongs to the opening digit; the later ones come from the sequence's callbacks.
    playScale();
    startCountdown();
}

void FailScreen::playScale() {
    if (engine::Animator* anim = CountdownAnim.get()) anim->play("Scale", 0, 0.0f);
}

void FailScreen::startCountdown() {
    m_seq = engine::tweenSequence();
    // Here ii is the digit reached at the end of each second, so it runs from 4 to 0: the first
    // step takes the ring from 1 to 4/5 and then shows "4", the last one empties it and shows "0".
    for (int ii = kCountdownSeconds - 1; ii >= 0; --ii) {
        const float second = 1.0f;
        if (engine::Image* ring = CountdownProgress.get()) {
            m_seq.append(engine::tweenFill(*ring, static_cast<float>(ii) / kCountdownSeconds, second)
                             .ease(engine::Ease::Linear));
        } else {
            // A missing ring must still cost its second, or the digits would run down without any
            // delay.
            m_seq.appendInterval(second);
        }
        m_seq.appendCallback([this, ii] {
            if (engine::Text* digit = CountdownText.get()) digit->setText(std::to_string(ii));
            playScale();
        });
    }
    // The sequence is the screen's: it goes when the screen goes and never acts on a removed one.
    m_seq.link(this).onComplete([this] { OnCountDownFinish(); });
}

void FailScreen::ShowNoThank() {
    if (engine::GameObject* decline = BtnNoThank.get()) decline->setActive(true);
}

void FailScreen::OnCountDownFinish() {
    if (m_break) return;
    m_break = true;  // the countdown's end is a choice too: a later tap changes nothing
    Restart(true);
}

// Static and given a reference, so an ad callback can ask without touching a screen that may be
// gone.
bool FailScreen::stillOpen(const engine::ComponentRef<FailScreen>& screen, const char* what) {
    if (screen) return true;
    engine::Log::info(std::string("FailScreen: ") + what + " after the screen was closed; the game has moved on");
    return false;
}

void FailScreen::OnClickVideoRevive() {
    if (m_break) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
    // Set before the video is requested, so further taps are ignored while it loads or plays.
    m_break = true;
    // m_break alone would only block the countdown's end; the digit and the ring would go on
    // changing behind the video.
    m_seq.kill();
    // Read once and captured below, so the click and the revive are reported for the same level
    // even if the current one changes meanwhile.
    const int level = currentLevel();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_VideoReviveClick(true, level);
    Ads* ads = Ads::Instance();
    if (!ads) {
        engine::Log::error("FailScreen: no ad manager for the revive video; the level restarts");
        restartLevel();
        return;
    }
    engine::ComponentRef<FailScreen> self(this);
    ads->ShowRewardedVideo(
        [self, level](bool isReqSucc, bool isRewarded, Advertiser) {
            if (!stillOpen(self, "the revive video ended")) return;
            // A video that failed and one that earned no reward end alike: the level restarts
            // directly, bypassing Restart and its interstitial.
            if (!isReqSucc || !isRewarded) {
                restartLevel();
                return;
            }
            if (GAWrapper* ga = GAWrapper::Instance()) {
                ga->PE_VideoRevive(level);
                ga->RE_VideRevive();
            }
            if (GamePlay* play = GamePlay::Instance()) play->Revive();
        },
        AdPlacement::Revive);
}

void FailScreen::OnClickNoThanks() {
    if (m_break) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_VideoReviveClick(false, currentLevel());
    m_break = true;
    m_seq.kill();
    Restart(true);
}

// The score is cleared before any ad is considered, so it is 0 even if the screen is gone by the
// time the interstitial ends.
void FailScreen::Restart(bool needAds) {
    const int level = currentLevel();
    if (GamePlay* play = GamePlay::Instance()) play->SetScore(0);
    Ads* ads = Ads::Instance();
    // The order matters: the null test on ads has to come before the call through it.
    if (!needAds || !ads || !ads->CanPlayInterstitial(level)) {
        restartLevel();
        return;
    }
    engine::Log::info("Play ads");
    engine::ComponentRef<FailScreen> self(this);
    ads->ShowInterstitial([self, level](bool isReqSucc, bool, Advertiser) {
        // The played ad is recorded before the screen is checked, so it counts even when the
        // screen has been removed meanwhile. A failed request skips the recording but still
        // restarts the level.
        if (isReqSucc) {
            if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_FailPageInterstitialOnClickRestart(level);
        }
        if (stillOpen(self, "the interstitial ended")) restartLevel();
    });
}

namespace {

// Bound in place of a plain member for EmojiSprites. The old list is cleared first, so input that
// is not a list leaves it empty, the case onStart logs as an error.
void readSprites(FailScreen& screen, const engine::FieldReader& r) {
    screen.EmojiSprites.clear();
    if (!r.isArray()) {
        r.error("expected a list of picture names");
        return;
    }
    for (size_t i = 0; i < r.size(); ++i) {
        std::string name;
        engine::readSpriteName(r.at(i), name);
        // Entries that yield no name are dropped, so the random pick in onStart cannot land on an
        // empty one.
        if (!name.empty()) screen.EmojiSprites.push_back(name);
    }
}

}  // namespace

void FailScreen::Bind(engine::TypeRegistry& registry) {
    registry.component<FailScreen>("FailScreen")
        .field("Emoji", &FailScreen::Emoji)
        .field("EmojiSprites", readSprites)
        .field("CanRevive", &FailScreen::CanRevive)
        .field("BtnNoThank", &FailScreen::BtnNoThank)
        .field("CountdownText", &FailScreen::CountdownText)
        .field("CountdownProgress", &FailScreen::CountdownProgress)
        .field("VideoButton", &FailScreen::VideoButton)
        .field("CountdownAnim", &FailScreen::CountdownAnim)
        .field("TouchMask", &FailScreen::TouchMask)
        .operation("OnClickVideoRevive", &FailScreen::OnClickVideoRevive)
        .operation("OnClickNoThanks", &FailScreen::OnClickNoThanks)
        .operation("ShowNoThank", &FailScreen::ShowNoThank)
        .operation("OnCountDownFinish", &FailScreen::OnCountDownFinish);
}
