#pragma once
// The developer menu of a --dev run: F1, or a tap with four fingers, opens and closes it over the
// game. It is a screen of the game's own interface (the template "Screens/DevMenu", one button
// per action from "Screens/DevMenuItem"), and its actions reach the game the way the game's own
// controls do: a level through the controller's choice of a level, coins through the profile,
// screens through ScreenOpeners, plus the run's tools: the ad sandboxes' fill per network, the
// rewarded placements, the frame-time overlay, collider outlines, slow motion, and a pause that
// steps one frame at a time.
//
// Every action is traced as {"kind":"dev","action":...}. F1 reaches the recording as a key and
// the menu's buttons as fingers, so a --record'ed session that used the menu replays the same.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/System.h"

namespace engine {
class GameObject;
class Input;
class Renderer;
class World;
}  // namespace engine

namespace services {
class AdNetworks;
class AdSandbox;
}  // namespace services

namespace app {

class DevMenu final : public engine::System {
public:
    static constexpr const char* kTemplate = "Screens/DevMenu";
    static constexpr const char* kItemTemplate = "Screens/DevMenuItem";
    static constexpr float kSlowMotionScale = 0.25f;

    /// Registers itself with `world` and listens to `input`'s keys and fingers. `ads` may be null
    /// (then the fill switches do nothing). `rewarded`: switch the rewarded placements on as soon
    /// as the ad manager is up (--dev-rewarded). Without `menu` (no --dev) neither F1 nor a
    /// four-finger tap opens the menu: only the rewarded switch works.
    DevMenu(engine::World& world, engine::Input& input, engine::Renderer& renderer, services::AdNetworks* ads,
            bool rewarded, bool menu);
    ~DevMenu() override;
    DevMenu(const DevMenu&) = delete;
    DevMenu& operator=(const DevMenu&) = delete;

    /// Opens the menu when it is closed, closes it when it is open.
    void toggle();
    bool isOpen() const;

    // The state its switches show
    bool collidersShown() const { return m_colliders; }
    bool slowMotion() const { return m_slowMotion; }
    bool paused() const { return m_paused; }
    bool rewardedOn() const { return m_rewardedOn; }

    // Frame phases
    /// The four-finger tap (after the input layer has read the frame).
    void frameStart() override;
    /// Collider outlines, before the renderer draws.
    void render() override;
    /// The menu's time scale for the next frame (slow motion, pause, one frame's step), and the
    /// rewarded placements once the ad manager is up.
    void frameEnd() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::DevMenu; }

private:
    struct Item {
        std::string name;                    // the button's object name ("CoinsPlus")
        std::function<std::string()> label;  // what it shows now
        std::function<void()> run;
    };
    std::vector<Item> items();
    void open();
    void close();
    void refreshLabels();

    // The actions
    void chooseLevel(int delta);
    void playLevel();
    void giveCoins(int amount);
    void openScreen(const std::string& name);
    void switchFill(services::AdSandbox& sandbox, int index);
    void switchRewarded();
    void switchFrameTime();
    void switchColliders();
    void switchSlowMotion();
    void switchPause();
    void stepFrame();
    /// Gives the ad manager rewarded placements and the first network's test units; false when
    /// there is no ad manager yet.
    bool enableRewarded();
    float runningScale() const;

    engine::World& m_world;
    engine::Input& m_input;
    engine::Renderer& m_renderer;
    services::AdNetworks* m_ads;
    bool m_menuEnabled;
    int m_keyHook = 0;
    engine::ObjectRef m_menu;
    int m_level = 1;             // the level that "Play level" plays
    int m_fills[3] = {0, 0, 0};  // per network: 0 the profile's, 1 always, 2 never
    bool m_rewardedWanted = false;
    bool m_rewardedOn = false;
    bool m_colliders = false;
    bool m_slowMotion = false;
    bool m_paused = false;
    bool m_stepAsked = false;
    bool m_stepping = false;
    float m_scaleBeforeStep = 0.0f;
    // The four-finger tap
    bool m_fourDown = false;
    bool m_fourCancelled = false;
};

}  // namespace app
