#pragma once
// The pop-up that offers a lost run a second chance: a face, a five-second countdown (the digit
// pulses, a ring empties by a fifth a second), a revive-by-video button and a decline button.
// Watching the video to its end revives the same run; declining, or letting the countdown run
// out, restarts the level, after an interstitial when the ad rules allow. The screen manager makes
// it under Popup (UIManager::ShowFailUI); the game's re-entry into Gaming removes it.
//
// The countdown and the scheduled decline button belong to the screen: a screen removed while
// they run (the game entered Gaming by another path) takes them with it, and an ad result that
// arrives after the screen is gone restarts or revives nothing, since the game has moved on.
//
//   UIManager::Instance()->ShowFailUI();   // FailScreen/BtnVideo, FailScreen/BtnNoThank

#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/tween/TweenSequence.h"
#include "game/screens/UISingletonScreen.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine
class VideoButton;

class FailScreen : public UISingletonScreen<FailScreen> {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Image> Emoji;  // the face; may be empty
    std::vector<std::string> EmojiSprites;      // pictures for the face, one picked at opening
    bool CanRevive = true;                      // false: only the face, no countdown, no offer
    engine::ObjectRef BtnNoThank;               // the decline button
    engine::ComponentRef<engine::Text> CountdownText;
    engine::ComponentRef<engine::Image> CountdownProgress;  // a filled image: 1 at opening, 0 at the end
    engine::ComponentRef<::VideoButton> VideoButton;
    engine::ComponentRef<engine::Animator> CountdownAnim;  // with a state "Scale": the digit's pulse
    engine::ObjectRef TouchMask;                           // input blocker, off at opening

    static constexpr int kCountdownSeconds = 5;
    static constexpr float kShowNoThankSeconds = 2.0f;

    // The player's choices (wired to the buttons); a second choice is ignored
    /// Stops the countdown and shows a revive video: watched to the end, the run goes on
    /// (GamePlay::Revive); failed or closed early, the level restarts without an interstitial.
    void OnClickVideoRevive();
    /// Stops the countdown and restarts the level, after an interstitial when allowed.
    void OnClickNoThanks();

    /// Shows the decline button.
    void ShowNoThank();
    /// The countdown's end: restarts the level (with an interstitial when allowed) unless the
    /// player has chosen.
    void OnCountDownFinish();
    /// Score to 0, then the level restarts: at once without `needAds` or when no interstitial is
    /// allowed, otherwise from the interstitial's result.
    void Restart(bool needAds);

    /// The player has chosen, or the countdown has ended (read by tests and the developer menu).
    bool Chosen() const { return m_break; }
    /// The countdown sequence, while it runs.
    const engine::TweenSequence& Countdown() const { return m_seq; }

protected:
    void onStart() override;

private:
    void startCountdown();
    void playScale();
    /// The screen is still there (the ad result may come after it was removed).
    static bool stillOpen(const engine::ComponentRef<FailScreen>& screen, const char* what);

    engine::TweenSequence m_seq;
    bool m_break = false;
};
