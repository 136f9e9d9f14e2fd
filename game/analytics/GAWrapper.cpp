/*
 * Turns game events into design, progression and resource events of the analytics service, and
 * reads remote settings from it with built-in defaults. The first instance starts the service,
 * listens for remote configuration and reports the player's A/B bucket; later copies destroy
 * themselves. The event methods build their text and pass it to a few file-local helpers, which
 * look the service up for each event and drop the event when there is none. The rewarded-video
 * timer shares the current placement with onAppPause(), so that time spent in the background is
 * not counted.
 */
#include "game/analytics/GAWrapper.h"

#include <atomic>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/GameFramework/DecimalText.h"
#include "services/analytics/AnalyticsService.h"

using services::ProgressionStatus;
using services::ResourceFlow;

namespace {

// The service, or nullptr (logged once: events then go nowhere).
services::AnalyticsService* service() {
    services::AnalyticsService* s = services::AnalyticsService::instance();
    static std::atomic<bool> warned{false};
    // exchange() returns the old value, so just the first caller to find no service logs the
    // warning, even if several threads get here together.
    if (!s && !warned.exchange(true)) engine::Log::warning("analytics: no analytics service; events are dropped");
    return s;
}

std::string num(int v) { return std::to_string(v); }

// The view may point into a temporary string built by the caller; that string lives until the
// whole call has returned.
void design(std::string_view id) {
    if (auto* s = service()) s->addDesignEvent(id);
}

// Events with fewer than three parts leave the rest as empty views, as PE_ClickShop() does with
// its third.
void progression(ProgressionStatus status, std::string_view p1, std::string_view p2 = {}, std::string_view p3 = {}) {
    if (auto* s = service()) s->addProgressionEvent(status, p1, p2, p3);
}

// Used by the events that carry the level as a number in the score instead of as text in the third
// part.
void progressionScore(ProgressionStatus status, std::string_view p1, std::string_view p2, std::string_view p3,
                      int score) {
    if (auto* s = service()) s->addProgressionEventWithScore(status, p1, p2, p3, score);
}

void resource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
              std::string_view itemId) {
    if (auto* s = service()) s->addResourceEvent(flow, currency, amount, itemType, itemId);
}

constexpr auto Start = ProgressionStatus::Start;
constexpr auto Complete = ProgressionStatus::Complete;
constexpr auto Fail = ProgressionStatus::Fail;
constexpr auto Source = ResourceFlow::Source;
constexpr auto Sink = ResourceFlow::Sink;

}  // namespace

// ---------------------------------------------------------------- start-up

void GAWrapper::onCreate() {
    // A duplicate leaves before the service is touched, so it neither initialises it again nor
    // adds a second listener.
    if (Instance() && Instance() != this) {
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
    if (auto* s = service()) {
        s->initialise();
        // The handle is kept because onDestroy() needs it to remove the listener.
        m_remoteListener = s->addRemoteConfigsListener(&GAWrapper::onCommandCenterUpdate);
    }
    // Logs the state of the remote configuration once at start, without waiting for the listener.
    onCommandCenterUpdate();
    // Comes after initialise(), because it sends the bucket to the service as a custom dimension.
    InitABTest();
    // Set last, so the flag is true only once the service and the bucket have been set up.
    s_inited = true;
}

void GAWrapper::onDestroy() {
    // A duplicate being destroyed must leave the listener and the flag of the live instance alone.
    if (s_instance.get() != this) return;
    // Asks for the service directly, so a missing one at shutdown does not raise the
    // dropped-events warning.
    if (auto* s = services::AnalyticsService::instance(); s && m_remoteListener)
        s->removeRemoteConfigsListener(m_remoteListener);
    s_instance.reset();
    s_inited = false;
}

// Only logs. No setting is copied here, because the getters below ask the service on each call and
// so pick up new values by themselves.
void GAWrapper::onCommandCenterUpdate() {
    engine::Log::info("onCommandCenterUpdate");
    services::AnalyticsService* s = services::AnalyticsService::instance();
    if (!s || !s->isRemoteConfigsReady()) engine::Log::info("IsCommandCenterReady false");
}

void GAWrapper::InitABTest() {
    // Replaces any earlier object, so the operation can be run again; the bucket then comes back
    // from the preference store.
    ABTest.emplace();
    ABTest->Init("ABTest");
    // A stored 0 is reported as "level-a", any other value as "level-b".
    if (auto* s = service()) s->setCustomDimension01(ABTest->A() ? "level-a" : "level-b");
}

void GAWrapper::onAppPause(bool paused) {
    // An empty placement means no rewarded video is being timed, so there is nothing to pause or
    // resume.
    if (currentRewardedVideoPlacement.empty()) return;
    auto* s = service();
    if (!s) return;
    if (paused) {
        s->pauseTimer(currentRewardedVideoPlacement);
    } else {
        s->resumeTimer(currentRewardedVideoPlacement);
    }
}

// ---------------------------------------------------------------- remote configuration

int GAWrapper::GetRemoteInt(std::string_view key, int defaultValue) {
    services::AnalyticsService* s = services::AnalyticsService::instance();
    // Until the configuration has arrived callers get the default, so an early call and a later
    // one may return different values.
    if (!s || !s->isRemoteConfigsReady()) return defaultValue;
    // The default travels as text and is parsed like a remote value: for 15, a missing key gives
    // "15" and then 15. Text that is not a number also ends in the default.
    return parseDecimalInt(s->getRemoteConfigsValueAsString(key, num(defaultValue))).value_or(defaultValue);
}

std::string GAWrapper::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    services::AnalyticsService* s = services::AnalyticsService::instance();
    if (!s || !s->isRemoteConfigsReady()) return std::string(defaultValue);
    return s->getRemoteConfigsValueAsString(key, defaultValue);
}

// Any number but 0 leaves ads on, and so does a missing setting.
bool GAWrapper::ShowAd() { return GetRemoteInt("show_ad", 1) != 0; }
int GAWrapper::InterstitialRuler() { return GetRemoteInt("in_ruler", 0); }
int GAWrapper::InterstitialStartLevel() { return GetRemoteInt("in_startlv", 3); }
int GAWrapper::InterstitialInterval() { return GetRemoteInt("in_interval", 15); }
int GAWrapper::InterstitialLevel() { return GetRemoteInt("in_played", 1); }
// Only exactly 1 switches this on; a remote 2 counts as off, unlike in ShowAd().
bool GAWrapper::InterstitialBeforeResult() { return GetRemoteInt("inter_touch", 0) == 1; }
bool GAWrapper::IsShowUIBanner() { return GetRemoteInt("banner", 0) == 1; }
int GAWrapper::InterstitialOrderRuler() { return GetRemoteInt("in_order", 0); }
int GAWrapper::DoubleRewardStartLevel() { return GetRemoteInt("d_rw_lv", 1); }

// ---------------------------------------------------------------- rewarded-video timer

void GAWrapper::StartRewardTimer(const std::string& adid) {
    // Remembered even without a service, since onAppPause() goes by this text to find the timer. A
    // second start replaces it, and only the newer placement is then paused.
    currentRewardedVideoPlacement = adid;
    if (auto* s = service()) s->startTimer(adid);
}

std::int64_t GAWrapper::StopRewardTimer(const std::string& adid) {
    // Stays 0 when there is no service, so callers cannot tell that case from a timer that
    // measured nothing.
    std::int64_t ms = 0;
    if (auto* s = service()) ms = s->stopTimer(adid);
    // Cleared whichever id was stopped, so later pauses and resumes touch no timer.
    currentRewardedVideoPlacement.clear();
    return ms;
}

// ---------------------------------------------------------------- design events

void GAWrapper::DE_Enter() { design("homepage:enter"); }
// Design ids are paths with colons between their steps. Reports are grouped by this exact text, so
// a changed spelling starts a new series.
void GAWrapper::DE_Sound() { design("homepage:set:sound"); }
void GAWrapper::DE_Vibrate() { design("homepage:set:vibrate"); }
void GAWrapper::DE_Shop() { design("homepage:shop"); }
void GAWrapper::DE_ShopRandom() { design("homepage:shop:random"); }
// Skin 7 gives "homepage:shop:skin_7", one separate id for each skin.
void GAWrapper::DE_ShopSelect(int id) { design("homepage:shop:skin_" + num(id)); }
void GAWrapper::DE_PushEnter() { design("push:enter"); }
void GAWrapper::HomePageGamePageLevelRepeatDead(int level, int dead) {
    // Level 12 with 3 deaths gives "homePage:gamePage:repeat:repeat_12:3".
    design("homePage:gamePage:repeat:repeat_" + num(level) + ":" + num(dead));
}
void GAWrapper::OnUserEnterMainPageClickButtonDesignEvent() { design("homePage: enter"); }

// The banner, inter and reward groups share one pattern: format, then step, then the network. A
// request is counted before a network is known, so it has no third step.
void GAWrapper::Ad_Banner_Req_Times() { design("banner:request"); }
void GAWrapper::Ad_Banner_Loaded_Times(std::string_view advertiser) {
    // The view is copied into a string first because a literal and a string_view cannot be joined
    // with +.
    design("banner:filling:" + std::string(advertiser));
}
void GAWrapper::Ad_Banner_Show_Times(std::string_view advertiser) { design("banner:show:" + std::string(advertiser)); }
void GAWrapper::Ad_Banner_Click_Times(std::string_view advertiser) {
    design("banner:click:" + std::string(advertiser));
}
void GAWrapper::Ad_Inter_Req_Times() { design("inter:request"); }
void GAWrapper::Ad_Inter_Loaded_Times(std::string_view advertiser) {
    design("inter:filling:" + std::string(advertiser));
}
void GAWrapper::Ad_Inter_Show_Times(std::string_view advertiser) { design("inter:show:" + std::string(advertiser)); }
void GAWrapper::Ad_Inter_Show_Times(std::string_view advertiser, int level) {
    // The level stands before the network: level 5 and network "x" give "inter:show:5:x", while
    // the overload without a level gives "inter:show:x". The two are counted separately.
    design("inter:show:" + num(level) + ":" + std::string(advertiser));
}
void GAWrapper::Ad_Inter_Click_Times(std::string_view advertiser) { design("inter:click:" + std::string(advertiser)); }
void GAWrapper::Ad_Reward_Req_Times() { design("reward:request"); }
void GAWrapper::Ad_Reward_Loaded_Times(std::string_view advertiser) {
    design("reward:filling:" + std::string(advertiser));
}
void GAWrapper::Ad_Reward_Show_Times(std::string_view advertiser) { design("reward:show:" + std::string(advertiser)); }
void GAWrapper::Ad_Reward_Click_Times(std::string_view advertiser) {
    design("reward:click:" + std::string(advertiser));
}

// ---------------------------------------------------------------- progression events

void GAWrapper::OnProgressionStart(int level) { progression(Start, "game", "level", num(level)); }
// In most progression events the level is the last part, as text, and the parts before it name the
// page or counter and the action. The status is part of the event, so equal names under Start,
// Complete and Fail stay apart.
void GAWrapper::PE_StartGameTimes(int level) { progression(Start, "game", "times", num(level)); }
void GAWrapper::PE_StartGamePeople(int level) { progression(Start, "game", "people", num(level)); }
void GAWrapper::PE_CompleteGamePeople(int level) { progression(Complete, "game", "people", num(level)); }
void GAWrapper::OnProgressionComplete(int level) { progression(Complete, "game", "level", num(level)); }
void GAWrapper::PE_ResetClickCount(int level, int count) {
    // The click count comes before the level: level 8 after 2 clicks is sent as "continuePage2",
    // "2", "8".
    progression(Complete, "continuePage2", num(count), num(level));
}
void GAWrapper::PE_FailGameTimes(int level) { progression(Fail, "game", "times", num(level)); }
void GAWrapper::PE_FailGamePeople(int level) { progression(Fail, "game", "people", num(level)); }
// Sends the level as the third part, like its start and complete counterparts; no score goes with
// it.
void GAWrapper::OnProgressionFailScore(int level) { progression(Fail, "game", "level", num(level)); }
void GAWrapper::OnProgressionClickNextLevel(int level) {
    engine::Log::info("next level:" + num(level));
    progression(Complete, "resultPage", "next level", num(level));
}

void GAWrapper::PE_ResetClick(int level) { progression(Complete, "continuePage", "replay", num(level)); }
void GAWrapper::PE_CompleteReplaypageTimes(int level) { progression(Complete, "replaypage", "times", num(level)); }
// Two parts only: the level takes the second place and the third stays empty.
void GAWrapper::PE_ClickShop(int level) { progression(Start, "shop_click", num(level)); }
void GAWrapper::PE_ShopGetCar(int carId) { progression(Start, "shop_car", "car_" + num(carId)); }
void GAWrapper::PE_ShopGetControl(int controlId) { progression(Start, "shop_steer", "steer_" + num(controlId)); }
void GAWrapper::PE_ShopGetColor(int carId, int colorId) {
    // Both ids share one part, so colour 2 of car 3 becomes "color_3_2" and is not mixed up with
    // colour 2 of another car.
    progression(Start, "shop_color", "color_" + num(carId) + "_" + num(colorId));
}
void GAWrapper::PE_VideoReviveClick(bool b, int level) {
    // The flag selects the middle part, so accepted and declined offers on a level differ in that
    // part alone. The other methods with a bool work the same way.
    progression(Fail, "Continue_get", b ? "video" : "no", num(level));
}
// The level is sent as the score and "people" fills the third part, so all levels add up under one
// event name instead of one name per level.
void GAWrapper::PE_VideoRevive(int level) { progressionScore(Fail, "revival_get", "rewardVideo", "people", level); }
void GAWrapper::PE_FailPageInterstitialOnClickRestart(int level) {
    progression(Fail, "ReplayPage2", "replay", num(level));
}
void GAWrapper::PE_SuccessPageInterstitialOnClickNext(int level) {
    progression(Complete, "ReplayPage", "carry", num(level));
}
void GAWrapper::PE_SkipClick(int level) { progressionScore(Complete, "skip_get", "rewardVideo", "people", level); }
void GAWrapper::PE_CarSkinClick(int level) {
    progressionScore(Complete, "carskin_get", "rewardVideo", "people", level);
}
void GAWrapper::PE_GoldClick(int level) { progressionScore(Complete, "mcoin_get", "rewardVideo", "people", level); }
// The guide steps have no level; each step has its own first part, so the five can be read as a
// funnel.
void GAWrapper::Guide1_Straight() { progression(Complete, "guide1_straight", "people"); }
void GAWrapper::Guide2_Right() { progression(Complete, "guide2_right", "people"); }
void GAWrapper::Guide3_Left() { progression(Complete, "guide3_left", "people"); }
void GAWrapper::Guide4_Shift() { progression(Complete, "guide4_shift", "people"); }
void GAWrapper::Guide5_Revers() { progression(Complete, "guide5_revers", "people"); }
void GAWrapper::PE_HeartHitTimes(int level) { progression(Complete, "hitheart", "times", num(level)); }
void GAWrapper::PE_UndoClick(int level) { progression(Complete, "continuePage3", "Undo", num(level)); }
void GAWrapper::PE_SkinRewardClick(bool b, int level) {
    progression(Complete, "Skin_get", b ? "use" : "no", num(level));
}
void GAWrapper::PE_SKinRewardGet(int level) { progression(Complete, "SkinGet_page", num(level)); }
void GAWrapper::PE_CoinReviveClick(bool b, int level) {
    // Shares "continuePage" and the Fail status with PE_CoinReive(): this one records the choice,
    // the other the revival itself as "life_get".
    progression(Fail, "continuePage", b ? "gold" : "no", num(level));
}
void GAWrapper::PE_DoubleCoinClick(bool b, int level) {
    // Shares "resultPage" with OnProgressionClickNextLevel(); only the middle part tells the
    // buttons apart.
    progression(Complete, "resultPage", b ? "rewardVideo" : "no", num(level));
}
void GAWrapper::PE_TreasureClick(bool b, int level) {
    progression(Complete, "treasurePage", b ? "video" : "no", num(level));
}
void GAWrapper::PE_DoubleCoinGet(int level) { progression(Complete, "rewardVideo_page", num(level)); }
void GAWrapper::PE_TreasureGet(int level) { progression(Complete, "treasureGet_page", num(level)); }
void GAWrapper::PE_CoinReive(int level) { progression(Fail, "continuePage", "life_get", num(level)); }
// Shares "skip_get" with PE_SkipClick() but has "videoAd" in the middle and the level as text, so
// the two remain separate events.
void GAWrapper::PE_Skip(int level) { progression(Complete, "skip_get", "videoAd", num(level)); }
void GAWrapper::PE_ReviveTimeClick(bool b, int level) {
    progression(Fail, "timePage", b ? "timevideo" : "no", num(level));
}
void GAWrapper::PE_ReviveTime(int level) { progression(Fail, "timevideo_Page", "time_video", num(level)); }
void GAWrapper::PE_ChallengeFail(int level, bool isTimeout) {
    // A timeout is sent as "time"; any other failure counts as "bomb".
    progression(Fail, "continuePage3", isTimeout ? "time" : "bomb", num(level));
}

// ---------------------------------------------------------------- resource events

void GAWrapper::RE_VideRevive() { resource(Source, "life", 1, "Continue", "videoAd"); }
void GAWrapper::RE_ShopGoldBuySteerWheel(int steerId, int coin) {
    // Gold spent is a sink whose amount is the price. The service takes a float, which holds whole
    // numbers exactly up to 16,777,216.
    resource(Sink, "gold", static_cast<float>(coin), "steer_get", "steer_" + num(steerId));
}
void GAWrapper::RE_ShopVideoGotSteerWheel(int steerId) {
    // An item obtained by video is booked as one "videoAd" spent, so the watched ad plays the role
    // that gold has in the purchase above.
    resource(Sink, "videoAd", 1, "steer_get", "steer_" + num(steerId));
}
void GAWrapper::RE_ShopVideoGotCar(int carId) { resource(Sink, "videoAd", 1, "car_get", "car_" + num(carId)); }
void GAWrapper::RE_ShopVideoGotColor(int carId, int colorId) {
    resource(Sink, "videoAd", 1, "color_get", "color_" + num(carId) + "_" + num(colorId));
}
void GAWrapper::RE_VideoSkin() { resource(Source, "skin", 1, "Skin_get", "videoAd"); }
// Here the amount is the quantity granted, 5 of "time", whereas most of the video rewards count 1.
void GAWrapper::RE_TimeRevive() { resource(Source, "time", 5, "continue", "videoAd"); }
void GAWrapper::RE_ShopBuySkin(int skinid, int cost) {
    // The cost is the amount and the skin id only part of the item name: skin 4 for 300 gives 300
    // gold spent on "skin_4".
    resource(Sink, "gold", static_cast<float>(cost), "skin", "skin_" + num(skinid));
}
void GAWrapper::RE_VideoDoubleCoin() { resource(Source, "chance", 1, "bonus_coins", "videoAd"); }
// One video grants two keys, so the amount is 2 for a single event.
void GAWrapper::RE_VideoTwoKey() { resource(Source, "key", 2, "key_get", "videoAd"); }
void GAWrapper::RE_ShopVideoSkin() { resource(Source, "skin", 1, "skin_get", "ramdom_video"); }
// The revival is booked as a life gained with "gold" as the item id; the gold spent is not part of
// this event.
void GAWrapper::RE_CoinRevive() { resource(Source, "life", 1, "continue", "gold"); }
void GAWrapper::RE_VideoSkip() { resource(Source, "skip", 1, "skip_get", "videoAd"); }

void GAWrapper::Bind(engine::TypeRegistry& registry) {
    // The operation names are plain strings that the compiler does not tie to the methods, so
    // renaming a method does not change the name it is registered under.
    registry.component<GAWrapper>("GAWrapper")
        .operation("InitABTest", &GAWrapper::InitABTest)
        .operation("DE_Enter", &GAWrapper::DE_Enter)
        .operation("DE_Sound", &GAWrapper::DE_Sound)
        .operation("DE_Vibrate", &GAWrapper::DE_Vibrate)
        .operation("DE_Shop", &GAWrapper::DE_Shop);
}
