#pragma once
// The run screen: the level label and the run's buttons (reset, skip by video, shop, settings,
// back to the hall). The buttons of its template call the operations below.

#include "engine/core/ObjectRef.h"
#include "game/screens/UIScreen.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class GameScreen : public UIScreen {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Text> LevelText;      // "LEVEL n"
    engine::ComponentRef<engine::Animator> BtnResset;  // the reset button's animator; may be empty

    /// The label becomes "LEVEL " + lv.
    void SetLevel(int lv);
    /// Switches the run screen off.
    void Hide();

    // Buttons
    /// The shop overlay, then the shop analytics.
    void OnClickSkin();
    /// Button sound, then the settings overlay.
    void OnClickSetting();
    /// Back to the hall.
    void OnClickBack();
    /// A rewarded video; when granted the current level starts afresh.
    void OnClickSkip();
    /// Counts the reset (sound, log, maybe an interstitial from level 4, analytics); in Result nothing.
    void OnClickReset();
    /// The run counts as won.
    void OnCountDownFinished();

    // Kept for controls and animation events that name them (no effect)
    void SetScore(int /*score*/) {}
    void SetProgresss(float /*p*/, bool /*smooth*/) {}
    void Show() {}
    void ShowScoreTip() {}
    void ShowSkinButton() {}
    void HideSkinButton(bool /*anim*/) {}
    void ResetControl() {}
    void OnGameStart() {}
    void OnStartRun() {}
    void OnGameFinished() {}
    void HideStartGuide() {}
    void PlayResetNotify() {}
    void OnShowShop() {}
    void OnCloseShop() {}
    void StartCoundown() {}
    void OnClickStart() {}

protected:
    void onCreate() override;
};
