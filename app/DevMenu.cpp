/*
 * Lays a grid of buttons over the running game and carries out their actions, besides steering the
 * world's time scale and showing colliders. One list of items serves both ends: opening creates a
 * cell for each item, and a click runs the item's action, then reads the labels afresh from the
 * current state. F1 arrives through an event hook, the four-finger tap is worked out from the
 * fingers at each frame's start. The switches belong to this object and not to the menu's objects,
 * so they hold while it is closed, and the end of each frame settles the time scale.
 */
#include "app/DevMenu.h"

#include <algorithm>

#include <SDL.h>

#include "app/ColliderOutlines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMob.h"
#include "game/ads/Ads.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/profile/User.h"
#include "game/screens/ScreenOpeners.h"
#include "services/adnetworks/AdNetworks.h"
#include "services/adnetworks/AdSandbox.h"

namespace app {
namespace {

constexpr float kItemWidth = 470.0f;  // reference pixels (the canvas is 1080 wide)
constexpr float kItemHeight = 92.0f;
constexpr float kItemGap = 14.0f;
// Two columns take 2 × 470 + 14 = 954 of the 1080 reference pixels.
constexpr int kColumns = 2;
constexpr float kFourFingerSlop = 40.0f;    // pixels a finger of the tap may move
constexpr float kFourFingerSeconds = 0.8f;  // longer than this is a hold, not a tap

engine::TraceRecord dev(const std::string& action) { return engine::TraceRecord("dev").add("action", action); }

const char* onOff(bool on) { return on ? "on" : "off"; }

// An index other than 1 or 2 reads as "profile", which covers the untouched 0.
const char* fillName(int index) { return index == 1 ? "always" : index == 2 ? "never" : "profile"; }

// The network's public sample unit for rewarded videos, as its debug set-up uses.
std::string rewardedTestUnit(engine::World& world) {
    // Without a Device system the flag is false, so the second unit is used, as for any platform
    // that doesn't report Android.
    engine::Device* d = world.findSystem<engine::Device>();
    bool android = d ? d->isAndroid() : false;
    return android ? "ca-app-pub-3940256099942544/5224354917" : "ca-app-pub-3940256099942544/1712485313";
}

}  // namespace

// The wish for rewarded placements is only noted here, since the ad manager may not exist yet;
// frameEnd() fulfils it. That is why the object joins the world even when the menu itself is
// disabled.
DevMenu::DevMenu(engine::World& world, engine::Input& input, engine::Renderer& renderer, services::AdNetworks* ads,
                 bool rewarded, bool menu)
    : m_world(world),
      m_input(input),
      m_renderer(renderer),
      m_ads(ads),
      m_menuEnabled(menu),
      m_rewardedWanted(rewarded) {
    if (m_menuEnabled) {
        m_keyHook = m_input.addEventHook([this](const SDL_Event& e) {
            if (engine::Input::keyDownName(e) == "F1") toggle();
        });
        engine::Log::info("developer menu: F1 or a four-finger tap");
    }
    m_world.addSystem(this);
}

DevMenu::~DevMenu() {
    // The hook's callback and the world both refer to this object, so both ties must be cut before
    // it goes. A hook id of 0 means that none was added.
    if (m_keyHook) m_input.removeListener(m_keyHook);
    m_world.removeSystem(this);
}

// The reference itself is the state. close() empties it at once, so the menu counts as closed even
// while its object waits for the frame's end.
bool DevMenu::isOpen() const { return m_menu.get() != nullptr; }

void DevMenu::toggle() {
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

// Built anew for each opening and each refresh of the labels. The order sets the places in the
// grid, and the names must differ, because refreshLabels() finds a cell by its item's name.
std::vector<DevMenu::Item> DevMenu::items() {
    std::vector<Item> list;
    list.push_back({"LevelDown", [] { return std::string("Level -1"); }, [this] { chooseLevel(-1); }});
    list.push_back({"LevelUp", [] { return std::string("Level +1"); }, [this] { chooseLevel(+1); }});
    list.push_back({"PlayLevel", [this] { return "Play level " + std::to_string(m_level); }, [this] { playLevel(); }});
    list.push_back({"CoinsPlus", [] { return std::string("Coins +100"); }, [this] { giveCoins(100); }});
    list.push_back({"CoinsMinus", [] { return std::string("Coins -100"); }, [this] { giveCoins(-100); }});
    // The name is captured by value, as the buttons keep the callbacks after this loop has ended.
    for (const std::string& name : ScreenOpeners::names()) {
        list.push_back({"Open" + name, [name] { return "Open " + name; }, [this, name] { openScreen(name); }});
    }
    if (m_ads) {
        // The order fixes which entry of m_fills belongs to which network, and it must match the
        // names below.
        services::AdSandbox* sandboxes[3] = {&m_ads->admobSandbox(), &m_ads->fbSandbox(), &m_ads->unitySandbox()};
        const char* names[3] = {"FillAdmob", "FillFb", "FillUnity"};
        for (int i = 0; i < 3; ++i) {
            services::AdSandbox* s = sandboxes[i];
            list.push_back({names[i], [this, s, i] { return s->network() + " fill: " + fillName(m_fills[i]); },
                            [this, s, i] { switchFill(*s, i); }});
        }
    }
    list.push_back(
        {"Rewarded", [this] { return std::string("Rewarded: ") + onOff(m_rewardedOn); }, [this] { switchRewarded(); }});
    list.push_back({"FrameTime", [this] { return std::string("Frame time: ") + onOff(m_renderer.showFps()); },
                    [this] { switchFrameTime(); }});
    list.push_back({"Colliders", [this] { return std::string("Colliders: ") + onOff(m_colliders); },
                    [this] { switchColliders(); }});
    list.push_back({"SlowMotion", [this] { return std::string("Slow motion: ") + onOff(m_slowMotion); },
                    [this] { switchSlowMotion(); }});
    list.push_back({"Pause", [this] { return std::string("Pause: ") + onOff(m_paused); }, [this] { switchPause(); }});
    list.push_back({"Step", [] { return std::string("Step one frame"); }, [this] { stepFrame(); }});
    list.push_back({"Close", [] { return std::string("Close"); }, [this] { close(); }});
    return list;
}

void DevMenu::open() {
    // toggle() is public, so a call from elsewhere is also held back when the menu is disabled.
    if (!m_menuEnabled) return;
    engine::GameObject* menu = m_world.instantiate(std::string_view(kTemplate));
    if (!menu) {
        engine::Log::error(std::string("developer menu: no template ") + kTemplate);
        return;
    }
    // Keeps the menu up when a scene is loaded beneath it.
    m_world.surviveSceneLoads(menu);
    m_menu = menu;
    // Each opening starts again from the player's own level, so a level chosen in an earlier
    // opening is forgotten.
    m_level = std::max(1, GGame::Game::User().LevelNum());
    engine::Transform* rows = menu->transform().find("Panel/Rows");
    int i = 0;
    for (Item& item : items()) {
        // A missing row container and a missing item template end alike: no cell, an error and no
        // further items, while the menu stays open.
        engine::GameObject* cell =
            rows ? m_world.instantiate(std::string_view(kItemTemplate), &rows->gameObject()) : nullptr;
        if (!cell) {
            engine::Log::error(std::string("developer menu: no item template ") + kItemTemplate);
            break;
        }
        cell->setName(item.name);
        if (auto* rect = cell->getComponent<engine::RectTransform>()) {
            const int column = i % kColumns;
            const int row = i / kColumns;  // whole rows: the items fill the grid row by row
            // The columns lie evenly about the middle, at x = -242 and +242. Item 3 is in column 1
            // and row 1, so it gets x = 0.5 × 484 = 242 and y = -106 - 46 = -152.
            float x = (static_cast<float>(column) - 0.5f) * (kItemWidth + kItemGap);
            float y = -static_cast<float>(row) * (kItemHeight + kItemGap) - kItemHeight / 2.0f;
            rect->sizeDelta = {kItemWidth, kItemHeight};
            rect->setAnchoredPosition({x, y});
        }
        if (auto* button = cell->getComponent<engine::Button>()) {
            // The action is copied out because the item belongs to a temporary list that ends with
            // this loop.
            auto run = item.run;
            button->onClick.addListener(button, [this, run] {
                // An action may close the menu, as "Play level" does; refreshLabels() then finds
                // no menu and returns.
                run();
                refreshLabels();
            });
        }
        ++i;
    }
    refreshLabels();
    engine::Trace::write(dev("menu").add("open", true));
}

void DevMenu::close() {
    engine::GameObject* menu = m_menu.get();
    if (!menu) return;
    // Hidden at once, so that a tap in this frame no longer reaches it; gone at the frame's end.
    menu->setActive(false);
    m_world.destroy(menu);
    m_menu = {};
    engine::Trace::write(dev("menu").add("open", false));
}

void DevMenu::refreshLabels() {
    engine::GameObject* menu = m_menu.get();
    if (!menu) return;
    engine::Transform* rows = menu->transform().find("Panel/Rows");
    if (!rows) return;
    for (Item& item : items()) {
        engine::Transform* cell = rows->find(item.name);
        engine::Transform* label = cell ? cell->find("Label") : nullptr;
        if (auto* text = label ? label->gameObject().getComponent<engine::Text>() : nullptr)
            text->setText(item.label());
    }
}

// ---------------------------------------------------------------- the actions

void DevMenu::chooseLevel(int delta) {
    // Only moves the choice; nothing starts until "Play level" is pressed. At level 1 a further
    // step down stays at 1.
    m_level = std::max(1, m_level + delta);
    engine::Trace::write(dev("choose_level").add("level", m_level));
}

void DevMenu::playLevel() {
    GamePlay* play = GamePlay::Instance();
    // Traced before the controller is checked, so a press that can't be carried out is on record
    // too. In that case the menu stays open.
    engine::Trace::write(dev("play_level").add("level", m_level));
    if (!play) {
        engine::Log::error("developer menu: no game controller to play level " + std::to_string(m_level));
        return;
    }
    close();
    play->Play(m_level);
}

void DevMenu::giveCoins(int amount) {
    IntAttrValue& coins = GGame::Game::User().Coins;
    // The balance stops at zero: with 30 coins, -100 leaves 0, and the trace shows the amount
    // asked for next to the balance reached.
    coins.SetValue(std::max(0, coins.Value() + amount));
    engine::Trace::write(dev("coins").add("amount", amount).add("coins", coins.Value()));
}

void DevMenu::openScreen(const std::string& name) {
    // The action is traced before what it causes, as a tap's click is.
    const ScreenOpeners::Entry* entry = ScreenOpeners::find(name);
    // An unknown name gives a non-empty reason, so the return below also guarantees that `entry`
    // is not null when it is opened.
    std::string why = entry ? entry->missing(m_world) : "unknown screen \"" + name + "\"";
    engine::TraceRecord rec = dev("open");
    rec.add("screen", name);
    if (!why.empty()) rec.add("error", why);
    engine::Trace::write(rec);
    if (!why.empty()) {
        engine::Log::error("developer menu: " + why);
        return;
    }
    close();  // the screen shows, not the menu over it
    entry->open(m_world);
}

void DevMenu::switchFill(services::AdSandbox& sandbox, int index) {
    // The first press leads from the profile's fill (0) to always (1); later presses alternate
    // between never and always.
    m_fills[index] = m_fills[index] == 1 ? 2 : 1;
    sandbox.setFillOverride(m_fills[index] == 1 ? services::AdFill::Always : services::AdFill::Never);
    engine::Trace::write(dev("ad_fill").add("network", sandbox.network()).add("fill", fillName(m_fills[index])));
}

void DevMenu::switchRewarded() {
    if (m_rewardedOn) {
        // The loaded ads stay; only new orders stop.
        if (Ads* ads = Ads::Instance()) ads->rewardedVideoPlacements.clear();
        m_rewardedOn = false;
        // The wish must be cleared as well, or frameEnd() would switch the placements on again in
        // the same frame.
        m_rewardedWanted = false;
    } else {
        m_rewardedWanted = true;
        // Without an ad manager this fails quietly and the wish remains for frameEnd() to retry.
        // Until it succeeds, the trace says on while the button's label still says off.
        enableRewarded();
    }
    engine::Trace::write(dev("rewarded").add("on", m_rewardedWanted));
}

bool DevMenu::enableRewarded() {
    Ads* ads = Ads::Instance();
    if (!ads) return false;
    const std::vector<AdPlacement> placements = {AdPlacement::SkipReward, AdPlacement::Revive, AdPlacement::Coin,
                                                 AdPlacement::CarSkin, AdPlacement::ShopVideo};
    ads->rewardedVideoPlacements = placements;
    ads->SortRewardedVideo();  // the orders, which the manager otherwise builds at the next request
    const std::string unit = rewardedTestUnit(m_world);
    for (const auto& adapter : ads->Adapters()) {
        // Only adapters of this type get the test unit; the others are passed over.
        auto* admob = dynamic_cast<AdMob*>(adapter.get());
        if (!admob) continue;
        for (AdPlacement p : placements) {
            admob->rewardUnitIds[p] = {unit};
            admob->RequestRewardAd(p);
        }
    }
    // Set only on success, as this flag is what ends the retries in frameEnd().
    m_rewardedOn = true;
    engine::Log::info("developer menu: rewarded placements on, with the first network's test unit " + unit);
    return true;
}

void DevMenu::switchFrameTime() {
    m_renderer.setShowFps(!m_renderer.showFps());
    engine::Trace::write(dev("frame_time").add("on", m_renderer.showFps()));
}

void DevMenu::switchColliders() {
    m_colliders = !m_colliders;
    engine::Trace::write(dev("colliders").add("on", m_colliders));
}

void DevMenu::switchSlowMotion() {
    m_slowMotion = !m_slowMotion;
    engine::Time& t = m_world.time();
    // A scale of 0 is left alone, whether this menu or the game stopped time, so that the switch
    // doesn't set a paused game moving. Slow motion then takes hold in frameEnd() once the game
    // returns to 1.
    if (!m_paused && t.timeScale() > 0.0f) t.setTimeScale(runningScale());
    engine::Trace::write(dev("slow_motion").add("on", m_slowMotion));
}

void DevMenu::switchPause() {
    m_paused = !m_paused;
    // A step still waiting or under way is dropped, so frameEnd() can't put its old scale over the
    // one set here.
    m_stepAsked = false;
    m_stepping = false;
    m_world.time().setTimeScale(m_paused ? 0.0f : runningScale());
    engine::Trace::write(dev("pause").add("on", m_paused));
}

void DevMenu::stepFrame() {
    // Only a request: frameEnd() grants it, so that the step covers one whole frame and not the
    // rest of this one.
    m_stepAsked = true;
    engine::Trace::write(dev("step"));
}

float DevMenu::runningScale() const { return m_slowMotion ? kSlowMotionScale : 1.0f; }

// ---------------------------------------------------------------- frame phases

void DevMenu::frameStart() {
    if (!m_menuEnabled) return;
    const std::vector<engine::Finger> fingers = m_input.fingers();
    // The gesture begins once four fingers are down together and lasts until the last is up, so
    // they needn't lift in the same frame.
    if (fingers.size() >= 4 && !m_fourDown) {
        m_fourDown = true;
        m_fourCancelled = false;
    }
    if (m_fourDown) {
        for (const engine::Finger& f : fingers) {
            if (glm::length(f.position - f.startPosition) > kFourFingerSlop || f.age > kFourFingerSeconds) {
                // One finger is enough to spoil the tap, and it stays spoiled until all are up:
                // moving 41 pixels or resting 0.9 seconds does it.
                m_fourCancelled = true;
            }
        }
        if (fingers.empty()) {
            m_fourDown = false;
            if (!m_fourCancelled) toggle();
        }
    }
}

void DevMenu::render() {
    if (m_colliders) drawColliderOutlines(m_world, m_renderer);
}

void DevMenu::frameEnd() {
    // Tried again every frame until the ad manager exists.
    if (m_rewardedWanted && !m_rewardedOn) enableRewarded();
    engine::Time& t = m_world.time();
    // An old step is ended before a new one is granted. Pressed in frame 10 of a pause, Step sets
    // time running at that frame's end; frame 11 runs, and its end puts 0 back. A press during
    // frame 11 then finds time standing and starts the next step.
    if (m_stepping) {
        // The stepped frame is over: time stands again.
        m_stepping = false;
        t.setTimeScale(m_scaleBeforeStep);
    }
    if (m_stepAsked) {
        m_stepAsked = false;
        // A step needs standing time, whoever stopped it; while time runs the request is dropped.
        if (t.timeScale() == 0.0f) {
            m_scaleBeforeStep = 0.0f;
            m_stepping = true;
            t.setTimeScale(runningScale());
        }
        // Leaves before the pause rule below, which would set the scale to 0 again and undo the
        // step.
        return;
    }
    // The game sets the scale back to 1 at every level start and when a pause screen closes;
    // the menu's switches hold over that.
    if (m_paused) {
        // Only a scale of exactly 1 is slowed, so a pause of the game's own, at 0, is not
        // disturbed.
        t.setTimeScale(0.0f);
    } else if (m_slowMotion && t.timeScale() == 1.0f) {
        t.setTimeScale(kSlowMotionScale);
    }
}

}  // namespace app
