/*
 * Turns the configured order strings into lists of adapter and unit entries, one list per ad
 * format, and hands a list to a new task for each request. Init loads the configuration, creates
 * the adapters and only then sorts the orders, because a code can be resolved only to an adapter
 * already in m_ads. Banner, interstitial and rewarded-video requests sort again first, so a
 * changed text takes effect at the next request. Tasks share the list objects and stay in m_tasks
 * until OnTaskCompleted. Interstitial pacing is separate: the game asks CanPlayInterstitial and
 * reports back through PlayedInterstitialAds.
 */
#include "game/ads/Ads.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/GameFramework/DecimalText.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/AdsRemoteConfig.h"
#include "game/ads/Logger.h"
#include "game/ads/ToastMessage.h"
#include "game/analytics/GAWrapper.h"
#include "game/profile/Game.h"
#include "game/profile/User.h"

namespace {

// An empty string counts as blank too, since all_of holds for an empty range.
bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The configuration placement a request trace names: rewarded formats carry their own.
AdPlacement tracePlacement(AdType type, AdPlacement placement) {
    switch (type) {
        case AdType::Banner:
        case AdType::BigBanner:
            return AdPlacement::Banner;
        // ShowInterstitial passes Banner as its placement, so the format decides here and the
        // trace still names Interstitial.
        case AdType::Interstitial:
            return AdPlacement::Interstitial;
        default:
            return placement;
    }
}

}  // namespace

// These lists exist from the start and are later changed through the pointer, so the request
// methods can dereference them without a null check.
Ads::Ads()
    : m_bannerAds(std::make_shared<std::vector<AdShow>>()),
      m_interstitialAds(std::make_shared<std::vector<AdShow>>()),
      m_admob(std::make_shared<std::vector<AdShow>>()) {}

// Defined here because the header only forward-declares AdEventQueue, and destroying the
// unique_ptr needs the complete type.
Ads::~Ads() = default;

// A function-local static is built at the first call, so adapters that register during static
// initialisation find it ready.
std::vector<Ads::AdapterFactory>& Ads::AdapterFactories() {
    static std::vector<AdapterFactory> factories;
    return factories;
}

// ---------------------------------------------------------------- life

void Ads::onCreate() {
    // Returning before s_instance is touched matters: the copy's onDestroy then sees that it is
    // not the instance and leaves the live manager's adapters and queue alone.
    if (Instance() && Instance() != this) {
        world().destroy(&gameObject());
        return;
    }
    s_instance = this;
    world().surviveSceneLoads(&gameObject());
    // SDK events from other threads must reach the game before anything else of the frame.
    m_eventQueue = std::make_unique<AdEventQueue>();
    // The world receives a plain pointer while m_eventQueue keeps ownership, so onDestroy has to
    // remove the system before the member is destroyed.
    world().addSystem(m_eventQueue.get());
    Init();
}

void Ads::onDestroy() {
    if (s_instance.get() != this) return;
    for (const auto& ad : m_ads)
        ad->OnDestroy();
    if (m_eventQueue) world().removeSystem(m_eventQueue.get());
    s_instance.reset();
}

void Ads::Init() {
    ToastMessage::Instance().Init();
    AdsRemoteConfig::Init();
    m_ads.clear();
    for (const AdapterFactory& make : AdapterFactories()) {
        // Calling an empty std::function would throw, so an empty factory is treated like one that
        // returns null.
        std::shared_ptr<AdBase> ad = make ? make() : nullptr;
        if (!ad) continue;
        // The network is known only from the adapter itself, so a disabled one is created, asked
        // and then dropped without any SDK setup.
        if (std::find(adDisabled.begin(), adDisabled.end(), ad->Advertiser()) != adDisabled.end()) continue;
        m_ads.push_back(ad);
        ad->InitSdkParams();
        startRoutine(ad->Init());
    }
    // The sorts come after the loop because ParseCfg drops codes whose network has no adapter in
    // m_ads.
    SortBanner();
    SortInterstitial();
    SortRewardedVideo();
    SortAdmob();
    InitControl();
}

int Ads::CurrentLevel() {
    if (CurrentLevelSource) return CurrentLevelSource();
    return GGame::Game::User().LevelNum();
}

// The wall time, not the run's real time: the engine caps a frame's real time, so an app that was
// suspended for minutes would count a quarter of a second of them.
double Ads::Now() const { return world().time().wallTime(); }

void Ads::InitControl() {
    LastInterstitialTime = Now();
    // Low enough for the level rule to pass at once: at level 1 with an interval of 3, 1 + 100 =
    // 101 is greater than 2.
    m_lastInterstitialLevel = -100;
}

// ---------------------------------------------------------------- orders

std::shared_ptr<AdBase> Ads::FirstAdapter(Advertiser ad) const {
    for (const auto& a : m_ads) {
        if (a->Advertiser() == ad) return a;
    }
    return nullptr;
}

// The result stays in m_tmp until the next call, so callers filter and copy it straight away. With
// only AdMob running, "a1,a2,f1,f2,u" gives AdMob_0,AdMob_1.
void Ads::ParseCfg(std::string_view cfg) {
    m_tmp.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = cfg.find(',', start);
        // Without a further comma the code is the rest of the text. An empty text passes once with
        // an empty code and adds nothing.
        std::string code(cfg.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::optional<Advertiser> network;
        if (!code.empty()) {
            if (code[0] == 'a') network = Advertiser::AdMob;
            if (code[0] == 'f') network = Advertiser::FBAd;
            if (code[0] == 'u') network = Advertiser::UnityAd;
        }
        if (network) {
            // "a2" gives number 2 and index 1. A bare "u" gives 0, then -1, which is raised to
            // index 0 below.
            std::int64_t number = parseDecimalInt(std::string_view(code).substr(1)).value_or(0);
            std::int64_t idx = number - 1;
            if (std::shared_ptr<AdBase> adapter = FirstAdapter(*network))
                m_tmp.push_back(AdShow{adapter, static_cast<std::int32_t>(idx < 0 ? 0 : idx)});
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

std::string Ads::RenderEntries(const std::vector<AdShow>& entries) {
    std::string out;
    for (const AdShow& e : entries) {
        if (!out.empty()) out += ",";
        // Entries hold their adapter weakly; one that is gone prints as "?" instead of being
        // skipped, so the positions stay visible.
        std::shared_ptr<AdBase> ad = e.AdBase.lock();
        out += ad ? advertiserName(ad->Advertiser()) : "?";
        out += "_" + std::to_string(e.IdIdx);
    }
    return out;
}

// Also removes entries whose adapter no longer exists, whatever the disabled list says.
void Ads::RemoveDisabled(std::vector<AdShow>& entries, const std::vector<Advertiser>& disabled) {
    std::erase_if(entries, [&](const AdShow& e) {
        std::shared_ptr<AdBase> ad = e.AdBase.lock();
        return !ad || std::find(disabled.begin(), disabled.end(), ad->Advertiser()) != disabled.end();
    });
}

// Order is otherwise kept: AdMob_1,UnityAd_0,AdMob_0 becomes AdMob_0,UnityAd_0. Entries of other
// networks keep their unit.
std::vector<AdShow> Ads::WithBidding(const std::vector<AdShow>& entries) {
    std::vector<AdShow> out;
    bool admobTaken = false;
    for (const AdShow& e : entries) {
        std::shared_ptr<AdBase> ad = e.AdBase.lock();
        if (ad && ad->Advertiser() == Advertiser::AdMob) {
            if (admobTaken) continue;
            admobTaken = true;
            out.push_back(AdShow{e.AdBase, 0});
        } else {
            out.push_back(e);
        }
    }
    return out;
}

// Writes the new entries into the existing list object, so open tasks that share it see the new
// order too.
void Ads::SortBanner() {
    std::string cfg = AdsRemoteConfig::GetBannerOrder();
    Logger::Log("SortBanner: " + cfg);
    // A blank text keeps the previous order. Only the text is compared, so a change to
    // bannerDisabled alone does not rebuild the list.
    if (isBlank(cfg) || cfg == m_lastBannerCfg) return;
    ParseCfg(cfg);
    RemoveDisabled(m_tmp, bannerDisabled);
    *m_bannerAds = m_tmp;
    m_lastBannerCfg = cfg;
}

void Ads::SortInterstitial() {
    std::string cfg = AdsRemoteConfig::GetInterstitialOrder();
    Logger::Log("SortInterstitial: " + cfg);
    if (isBlank(cfg) || cfg == m_lastInterstitialCfg) return;
    ParseCfg(cfg);
    // With bidding on, "a2,a1" ends as the single entry AdMob_0, because the first AdMob entry is
    // kept and its unit is set to 0.
    RemoveDisabled(m_tmp, interstitialDisabled);
    *m_interstitialAds = InterBidding ? WithBidding(m_tmp) : m_tmp;
    m_lastInterstitialCfg = cfg;
}

void Ads::SortRewardedVideo() {
    for (AdPlacement placement : rewardedVideoPlacements) {
        std::string cfg = AdsRemoteConfig::GetRewardedVideoOrder(placement);
        Logger::Log("SortRewardedVideo: " + cfg);
        auto last = m_lastRewardedVideoCfg.find(placement);
        if (isBlank(cfg) || (last != m_lastRewardedVideoCfg.end() && last->second == cfg)) continue;
        ParseCfg(cfg);
        RemoveDisabled(m_tmp, rewardedVideoDisabled);
        // Unlike the banner and interstitial sorts this makes a new list object, so a rewarded
        // task already open keeps the order it started with.
        m_rewardedVideoAds[placement] =
            std::make_shared<std::vector<AdShow>>(RewardBidding ? WithBidding(m_tmp) : m_tmp);
        m_lastRewardedVideoCfg[placement] = cfg;
    }
}

// Big banners and rewarded interstitials use this list. It depends on no configuration text, so
// Init builds it once and their requests do not sort.
void Ads::SortAdmob() {
    m_admob->clear();
    if (std::shared_ptr<AdBase> admob = FirstAdapter(Advertiser::AdMob)) m_admob->push_back(AdShow{admob, 0});
}

Ads::AdList Ads::RewardedVideoAds(AdPlacement placement) const {
    auto it = m_rewardedVideoAds.find(placement);
    return it != m_rewardedVideoAds.end() ? it->second : nullptr;
}

// ---------------------------------------------------------------- tasks

void Ads::StartTask(AdType type, const AdList& list, AdCallback callback, AdPlacement placement) {
    auto task = std::make_shared<AdTask>(type, list, std::move(callback));
    task->Placement = placement;
    // Stored before ReqNextAd so that the manager owns the task while it waits for results; the
    // local pointer keeps it alive until this method returns.
    m_tasks.push_back(task);
    engine::Trace::write(engine::TraceRecord("ad")
                             .add("op", "request")
                             .add("format", adTypeName(type))
                             .add("placement", adPlacementName(tracePlacement(type, placement)))
                             .add("order", RenderEntries(*task->AdList)));
    task->ReqNextAd();
}

void Ads::OnTaskCompleted(const AdTask& task) {
    // Matched by address. Erasing may release the last reference, so a caller that goes on using
    // the task must hold its own.
    std::erase_if(m_tasks, [&](const std::shared_ptr<AdTask>& t) { return t.get() == &task; });
}

// ---------------------------------------------------------------- banners

void Ads::ShowBanner(AdCallback callback) {
    // Set before the request starts, because a banner that finishes loading is shown only while
    // this is true.
    CanShowBanner = true;
    Logger::Log("ShowBanner");
    SortBanner();
    Logger::Log("ShowBanner: " + RenderEntries(*m_bannerAds));
    StartTask(AdType::Banner, m_bannerAds, std::move(callback), AdPlacement::Banner);
}

void Ads::HideBanner() {
    CanShowBanner = false;
    // A copy: the list object is shared with open tasks, and an adapter may start a request.
    std::vector<AdShow> entries = *m_bannerAds;
    for (const AdShow& e : entries)
        if (auto ad = e.AdBase.lock()) ad->HideBanner();
}

bool Ads::IsBigBannerReady() {
    // Walks a copy, so an adapter call that changes the shared list cannot invalidate the
    // iteration.
    for (const AdShow& e : std::vector<AdShow>(*m_admob)) {
        auto ad = e.AdBase.lock();
        if (ad && ad->IsBigBannerReady()) return true;
    }
    return false;
}

bool Ads::ShowBigBanner(AdCallback callback) {
    StartTask(AdType::BigBanner, m_admob, std::move(callback), AdPlacement::Banner);
    return true;
}

void Ads::HideBigBanner() {
    for (const AdShow& e : std::vector<AdShow>(*m_admob))
        if (auto ad = e.AdBase.lock()) ad->HideBigBanner();
}

bool Ads::IsShowUIBanner() const { return GAWrapper::IsShowUIBanner(); }

// ---------------------------------------------------------------- interstitials

void Ads::ShowInterstitial(AdCallback callback) {
    Logger::Log("ShowInterstitial");
    SortInterstitial();
    Logger::Log("ShowInterstitial: " + RenderEntries(*m_interstitialAds));
    // WithBidding resets only AdMob entries, while this sets the unit of each entry to 0, and in
    // the shared list, so open interstitial tasks see it as well.
    if (InterBidding) {
        for (AdShow& e : *m_interstitialAds)
            e.IdIdx = 0;
    }
    StartTask(AdType::Interstitial, m_interstitialAds, std::move(callback), AdPlacement::Banner);
}

// The analytics switch, the level of the last rewarded video and the start level can each refuse;
// after that exactly one rule decides, by levels or by time.
bool Ads::CanPlayInterstitial(int currentLevel) {
    if (!GAWrapper::ShowAd()) return false;
    if (currentLevel == LastRewardVideoLevel) return false;
    int ruler = 0, startLevel = 0, timeInterval = 0, levelInterval = 0;
    GetInterstitialConfig(ruler, startLevel, timeInterval, levelInterval);
    engine::Log::info("GetInterstitialConfig:" + std::to_string(ruler) + "," + std::to_string(startLevel) + "," +
                      std::to_string(timeInterval) + "," + std::to_string(levelInterval));
    if (currentLevel < startLevel) return false;
    // Widened to 64 bits so the subtraction cannot overflow. With the last one at level 10 and an
    // interval of 3, level 12 gives 2 > 2 and is refused, level 13 gives 3 > 2 and passes.
    if (ruler != 0) return static_cast<std::int64_t>(currentLevel) - m_lastInterstitialLevel > levelInterval - 1;
    // Strictly more than the interval: with 15 seconds, exactly 15 is still refused.
    return Now() - LastInterstitialTime > timeInterval;
}

void Ads::PlayedInterstitialAds(int currentLevel) {
    LastInterstitialTime = Now();
    m_lastInterstitialLevel = currentLevel;
}

void Ads::GetInterstitialConfig(int& ruler, int& startLevel, int& timeInterval, int& levelInterval) {
    if (AdsRemoteConfig::EnableNewInterstitialRuler) {
        // Ruler 0 selects the time rule, so the level interval set below has no influence on
        // CanPlayInterstitial.
        ruler = 0;
        AdsRemoteConfig::GetInterstitialRuler(startLevel, timeInterval);
        levelInterval = 1;
        return;
    }
    ruler = GAWrapper::InterstitialRuler();
    startLevel = GAWrapper::InterstitialStartLevel();
    timeInterval = GAWrapper::InterstitialInterval();
    levelInterval = GAWrapper::InterstitialLevel();
}

void Ads::ResetInterstitialIds(int param) {
    // The copy also holds a reference to each adapter, so none can disappear during its two calls.
    // Both steps finish for one adapter before the next begins.
    for (const auto& ad : std::vector<std::shared_ptr<AdBase>>(m_ads)) {
        ad->BeforeResetInterstitialIds(param);
        ad->ResetInterstitialIds(param);
    }
}

// ---------------------------------------------------------------- rewarded

void Ads::ShowRewardedVideo(AdCallback callback, AdPlacement placement) {
    Logger::Log("ShowRewardedVideo");
    SortRewardedVideo();
    AdList list = RewardedVideoAds(placement);
    // A placement without its own order borrows that of the lowest placement in the map, or an
    // empty list if there is none; the code below needs a non-null list.
    if (!list) {
        list =
            m_rewardedVideoAds.empty() ? std::make_shared<std::vector<AdShow>>() : m_rewardedVideoAds.begin()->second;
    }
    Logger::Log(std::string("ShowRewardedVideo<") + adPlacementName(placement) + ">: " + RenderEntries(*list));
    if (RewardBidding) {
        for (AdShow& e : *list)
            e.IdIdx = 0;
    }
    StartTask(AdType::RewardedVideo, list, std::move(callback), placement);
}

bool Ads::IsRewardedVideoReady(AdPlacement placement) {
    AdList list = RewardedVideoAds(placement);
    // No order is borrowed here, unlike in ShowRewardedVideo: a placement without its own list is
    // reported as not ready.
    if (!list) return false;
    for (const AdShow& e : std::vector<AdShow>(*list)) {
        auto ad = e.AdBase.lock();
        if (ad && ad->IsRewardedVideoReady(placement)) return true;
    }
    return false;
}

void Ads::ShowRewardedInterstitialAd(AdCallback callback, AdPlacement placement) {
    StartTask(AdType::RewardedInterstitial, m_admob, std::move(callback), placement);
}

bool Ads::IsRewardedInterstitialReady(AdPlacement placement) {
    for (const AdShow& e : std::vector<AdShow>(*m_admob)) {
        auto ad = e.AdBase.lock();
        if (ad && ad->IsRewardedInterstitialReady(placement)) return true;
    }
    return false;
}

void Ads::Bind(engine::TypeRegistry& registry) { registry.component<Ads>("Ads"); }
