#pragma once
// The screen manager of the main scene's interface. It switches the persistent screens (the hall,
// the run screen, the touch surface, the loading cover), makes the pop-ups of a level attempt
// under `Popup` (success, fail, pause, skin reward; emptied at every switch between hall, run and
// result) and the overlays under `Top` (settings, shop), which close themselves. It follows the
// controller's run events (game/gameplay/RunEvent.h); the controller never calls it.
//
//   UIManager::Instance()->ShowSuccScreen();

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/ObjectRef.h"
#include "game/gameplay/RunEvent.h"

class GameScreen;
class GuideScreen;
class MainScreen;
class TouchPad;

class UIManager : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The live manager, or nullptr.
    static UIManager* Instance() { return s_instance.get(); }

    // Scene-set
    engine::TemplateRef CoinUi;      // template of the coin counter
    engine::ObjectRef Top;           // parent of overlays
    engine::ObjectRef Popup;         // parent of pop-ups
    engine::ObjectRef ScoreTipRoot;  // not read
    engine::ComponentRef<::MainScreen> MainScreen;
    engine::ComponentRef<::GameScreen> GameScreen;
    engine::ComponentRef<::GuideScreen> GuideScreen;  // not read
    engine::ComponentRef<::TouchPad> TouchPad;
    engine::ObjectRef LoadingScreen;  // the loading cover, hidden after each level load
    engine::TemplateRef SuccScreenTemplate;
    engine::TemplateRef FailureScreenTemplate;
    engine::TemplateRef ReviveScreenTemplate;  // not read
    engine::TemplateRef PausedScreenTemplate;
    engine::TemplateRef SkinRewardTemplate;
    engine::TemplateRef SettingScreenTemplate;
    engine::TemplateRef ShopScreenTemplate;
    engine::TemplateRef ScoreTipTemplate;  // not read

    /// Does the screen work of one run event of the controller.
    void Follow(const RunEvent& event);

    // The run screen's values
    void SetScore(int score);
    void SetProgresss(float p);
    /// Level label, progress and score of the run screen.
    void ResetGameScreen(int levelNum, float progress, int score);

    // Which screens show (each sets only the switches it names)
    /// Hall on, run screen off, touch surface on, pop-ups removed.
    void ShowHallUI();
    /// Run screen on, hall off, touch surface on, pop-ups removed.
    void ShowGameUI();
    /// Hall off, touch surface off, pop-ups removed; the run screen keeps its state.
    void ShowResultUI();
    void ShowReviveUI() {}
    /// Run screen off, then a fail screen under Popup unless one is live (no template: nothing).
    void ShowFailUI();

    // Pop-ups and overlays
    /// A success screen under Popup unless one is live.
    void ShowSuccScreen();
    /// A pause screen under Popup unless one is live.
    void ShowPausedScreen();
    /// A skin reward under Popup (no single-instance check); the new object or nullptr.
    engine::GameObject* ShowSkinReward();
    /// A settings overlay under Top (each call makes one more).
    void ShowSettingScreen();
    /// A shop overlay under Top, once the shop has a template; nothing otherwise.
    void ShowShopScreen();

protected:
    void onCreate() override;

private:
    void setActive(const engine::Component* screen, bool active);
    void clearPopup();
    engine::GameObject* createUnder(const engine::TemplateRef& tpl, const engine::ObjectRef& parent);

    static inline engine::ComponentRef<UIManager> s_instance;
};
