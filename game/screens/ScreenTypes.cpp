/*
 * Registers the screen components with the shared type registry, once per process however often it
 * is called. Each class describes its own fields and operations in its Bind, and this function
 * only calls them in turn. A new screen component needs its include and its Bind call here.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/screens/ArrowNumTip.h"
#include "game/screens/CoinFly.h"
#include "game/screens/CoinReward.h"
#include "game/screens/CoinUI.h"
#include "game/screens/FailScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/GuideScreen.h"
#include "game/screens/Launch.h"
#include "game/screens/LevelItem.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PausedScreen.h"
#include "game/screens/ProgressUI.h"
#include "game/screens/ResultScoreUI.h"
#include "game/screens/ReviveScreen.h"
#include "game/screens/SettingScreen.h"
#include "game/screens/ShopPage.h"
#include "game/screens/ShopPage_Car.h"
#include "game/screens/ShopPage_Colours.h"
#include "game/screens/ShopPage_Controls.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/SkipButton.h"
#include "game/screens/SoundButton.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIRectLayout.h"
#include "game/screens/UIShopItem.h"
#include "game/screens/VibratorButton.h"
#include "game/screens/VideoButton.h"

void registerScreenTypes() {
    // The flag is set before the first Bind, so a second call returns at once, even one made while
    // the first is still running.
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // This is the same registry that ScreenOpeners searches by class name: without the Bind calls
    // for ShopScreen and FailScreen below, those entries would be refused as not built.
    UIManager::Bind(registry);
    GameScreen::Bind(registry);
    SkipButton::Bind(registry);
    ProgressUI::Bind(registry);
    ResultScoreUI::Bind(registry);
    ArrowNumTip::Bind(registry);
    PausedScreen::Bind(registry);
    GuideScreen::Bind(registry);
    ReviveScreen::Bind(registry);
    SuccScreen::Bind(registry);
    CoinUI::Bind(registry);
    CoinFly::Bind(registry);
    CoinReward::Bind(registry);
    Launch::Bind(registry);
    MainScreen::Bind(registry);
    LevelItem::Bind(registry);
    SettingScreen::Bind(registry);
    SoundButton::Bind(registry);
    VibratorButton::Bind(registry);
    UIRectLayout::Bind(registry);
    // The shop overlay
    ShopScreen::Bind(registry);
    // The page kinds don't take the base fields from this registration; each adds them to its own
    // through BindBase.
    ShopPage::Bind(registry);
    ShopPage_Car::Bind(registry);
    ShopPage_Colours::Bind(registry);
    ShopPage_Controls::Bind(registry);
    UIShopItem::Bind(registry);
    VideoButton::Bind(registry);
    FailScreen::Bind(registry);
}
