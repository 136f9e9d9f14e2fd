/*
 * Keeps a list of named screens and opens one on request, or gives back the reason in words when
 * it can't. open() finds the entry, runs its missing check, and calls the entry's open callback
 * when that check gives an empty string. The built-in callbacks use the UIManager or GamePlay
 * instance without a null test, so the check has to come first. The list is filled from builtIn()
 * on first use, and add() changes that same list.
 */
#include "game/screens/ScreenOpeners.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/UIManager.h"

namespace {

const char* kNoManager = "no screen manager in this run yet (the main scene is not loaded)";
const char* kNoController = "no game controller in this run yet (the main scene is not loaded)";

// "" when the screen manager sets a template for the screen and the template's file is there.
std::string templateMissing(engine::World& world, const engine::TemplateRef& tpl, std::string_view name) {
    if (!tpl.valid()) return std::string(name) + " is not built yet: the main scene sets no template for it";
    // A template can be set while its file is absent, so the path is looked up as well; the
    // message then names the path to look for.
    if (!world.assets().exists(tpl.path)) {
        return std::string(name) + " is not built yet: its template " + tpl.path + " is missing";
    }
    return "";
}

// "" when the scene "Scene/<name>" exists.
std::string sceneMissing(engine::World& world, std::string_view name) {
    // The controller comes first because the reward callbacks call it directly; a missing scene is
    // reported only once there is a controller.
    if (!GamePlay::Instance()) return kNoController;
    if (!world.assets().exists("Scene/" + std::string(name))) {
        return std::string(name) + " is not built yet: there is no scene " + std::string(name);
    }
    return "";
}

// A pop-up or overlay the screen manager makes from one of its templates.
ScreenOpeners::Entry managerScreen(std::string name, engine::TemplateRef UIManager::*tpl, void (*show)(UIManager&),
                                   const char* screenClass = nullptr) {
    // The name is moved into the entry below, so the check keeps its own copy for its messages.
    std::string shown = name;
    return {std::move(name),
            [tpl, shown, screenClass](engine::World& world) -> std::string {
                // The manager and its template are looked up at each check, not when the entry is
                // built: tpl is a pointer to a member, so it works with whichever manager exists
                // at that moment.
                UIManager* ui = UIManager::Instance();
                if (!ui) return kNoManager;
                // The class name is separate from the entry name: SkinRewardPopup needs the class
                // SkinReward. A null screenClass skips this test.
                if (screenClass && !engine::TypeRegistry::instance().find(screenClass)) {
                    return shown + " is not built yet: there is no " + screenClass + " screen class";
                }
                return templateMissing(world, ui->*tpl, shown);
            },
            [show](engine::World&) { show(*UIManager::Instance()); }};
}

// The order here is the order names() and namesText() report. Entries made by managerScreen need a
// template, the two reward entries need a scene, and Hall needs only the two instances.
std::vector<ScreenOpeners::Entry> builtIn() {
    std::vector<ScreenOpeners::Entry> list;
    // The fail screen with its revive offer, as a control bound to ShowFailUI opens it.
    list.push_back(managerScreen(
        "FailScreen", &UIManager::FailureScreenTemplate, [](UIManager& ui) { ui.ShowFailUI(); }, "FailScreen"));
    list.push_back({"CoinReward", [](engine::World& w) { return sceneMissing(w, "CoinReward"); },
                    [](engine::World&) { GamePlay::Instance()->ShowCoinReward(); }});
    list.push_back({"SkinReward", [](engine::World& w) { return sceneMissing(w, "SkinReward"); },
                    [](engine::World&) { GamePlay::Instance()->ShowSkinReward(); }});
    // The same reward as a pop-up of the screen manager, the form its own button may open.
    list.push_back(managerScreen(
        "SkinRewardPopup", &UIManager::SkinRewardTemplate, [](UIManager& ui) { ui.ShowSkinReward(); }, "SkinReward"));
    list.push_back(managerScreen(
        "ShopScreen", &UIManager::ShopScreenTemplate, [](UIManager& ui) { ui.ShowShopScreen(); }, "ShopScreen"));
    // No class name is passed for this screen or for SettingScreen, so only the manager and the
    // template are checked.
    list.push_back(
        managerScreen("PausedScreen", &UIManager::PausedScreenTemplate, [](UIManager& ui) { ui.ShowPausedScreen(); }));
    list.push_back(managerScreen("SettingScreen", &UIManager::SettingScreenTemplate,
                                 [](UIManager& ui) { ui.ShowSettingScreen(); }));
    // The hall, as the run screen's back button reaches it.
    list.push_back({"Hall",
                    [](engine::World&) -> std::string {
                        if (!GamePlay::Instance()) return kNoController;
                        return UIManager::Instance() ? "" : kNoManager;
                    },
                    [](engine::World&) { GamePlay::Instance()->EnterHallState(); }});
    return list;
}

}  // namespace

std::vector<ScreenOpeners::Entry>& ScreenOpeners::entries() {
    // Built at the first call rather than at program start, so add() also works from code that
    // runs before anything has asked for a screen. Later calls return the same list.
    static std::vector<Entry> list = builtIn();
    return list;
}

// The pointer leads into the list itself. An add() of a new name can move the entries, so use the
// result before the next add() and don't store it.
const ScreenOpeners::Entry* ScreenOpeners::find(std::string_view name) {
    for (const Entry& e : entries()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

std::vector<std::string> ScreenOpeners::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries())
        out.push_back(e.name);
    return out;
}

std::string ScreenOpeners::namesText() {
    std::string text;
    // The separator goes before each name but the first: "FailScreen", then "FailScreen,
    // CoinReward".
    for (const Entry& e : entries())
        text += (text.empty() ? "" : ", ") + e.name;
    return text;
}

void ScreenOpeners::add(Entry entry) {
    for (Entry& e : entries()) {
        if (e.name == entry.name) {
            // A replaced entry keeps its place, so the order of the names doesn't change and no
            // name appears twice.
            e = std::move(entry);
            return;
        }
    }
    entries().push_back(std::move(entry));
}

std::string ScreenOpeners::open(engine::World& world, std::string_view name) {
    const Entry* e = find(name);
    if (!e) return "unknown screen \"" + std::string(name) + "\" (known: " + namesText() + ")";
    // The check runs right before the opening, so its answer still fits the state the callback
    // meets. e points into the list during both calls, so neither callback may call add().
    if (std::string why = e->missing(world); !why.empty()) return why;
    e->open(world);
    return "";
}
