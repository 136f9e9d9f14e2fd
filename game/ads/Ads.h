#pragma once
// The game's one entry point to advertising. It creates the network adapters, keeps for each ad
// format an ordered list of (adapter, unit) entries built from the order strings of the remote
// ad configuration, starts one AdTask per request and keeps it until its callback ran, and decides
// whether an interstitial may play now. Every timed sequence of the advertising layer runs on it.
//
// Order strings: comma-separated codes read left to right. A code's first letter (lower-cased)
// picks the network (a: AdMob, f: FBAd, u: UnityAd; anything else is skipped), the rest is the
// unit counted from 1 (empty, not an integer, or below 1: unit 1). Codes are not trimmed, so a
// space after a comma makes the next code skipped. A network without a live adapter is dropped.
//
// One lives for the whole run (kept across scene loads); a second copy destroys its object.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdCallback.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/AdShow.h"
#include "game/ads/AdTask.h"
#include "game/ads/AdType.h"

class AdEventQueue;

class Ads : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    using AdList = std::shared_ptr<std::vector<AdShow>>;
    using AdapterFactory = std::function<std::shared_ptr<AdBase>()>;

    Ads();
    ~Ads() override;

    // Shared switches
    /// True after ShowBanner, false after HideBanner: a banner that finishes loading shows only then.
    static inline bool CanShowBanner = false;
    /// Height of the current banner (pixels or canvas units, see UIBanner).
    static inline float BannerHeight = 50.0f;
    /// Interstitial orders keep only their first AdMob entry, at unit 0.
    static inline bool InterBidding = true;
    /// The same for rewarded-video orders.
    static inline bool RewardBidding = true;
    /// Keeps banner load failures out of the analytics ad events.
    static inline bool LimitBannerEvent = true;
    /// Test mode: sample units, per-placement configuration events, failed-banner events.
    static inline bool DEBUG = false;

    /// The live manager, or nullptr.
    static Ads* Instance() { return s_instance.get(); }
    /// The adapter classes in their fixed order (AdMob, FBAd, UnityAd); the network adapters
    /// register here at start-up, tests put their own.
    static std::vector<AdapterFactory>& AdapterFactories();

    // Fixed lists (not saved, not configured from outside)
    std::vector<Advertiser> adDisabled{Advertiser::FBAd, Advertiser::UnityAd};  // adapters not started
    std::vector<Advertiser> bannerDisabled{Advertiser::FBAd};
    std::vector<Advertiser> interstitialDisabled;
    std::vector<Advertiser> rewardedVideoDisabled;
    /// Placements whose rewarded orders are built and rewarded ads preloaded.
    std::vector<AdPlacement> rewardedVideoPlacements;

    // Interstitial pacing
    /// Wall seconds (the engine's wallTime, which counts a suspended app's absence) when the last
    /// interstitial played, or when the manager started.
    double LastInterstitialTime = 0.0;
    /// Written by the game: the level in which the last rewarded-video callback arrived.
    int LastRewardVideoLevel = 0;

    // The level in play
    /// Where the level being played is read (the game controller's CurrentLevel); the controller
    /// installs it while it lives. The advertising layer sits below the controller and cannot
    /// ask it directly.
    static inline std::function<int()> CurrentLevelSource;
    /// The level being played, read now; the profile's level number when no source is installed.
    static int CurrentLevel();

    // Requests (main thread; results arrive through the callback, never during the call)
    void ShowBanner(AdCallback callback);
    void HideBanner();
    /// Does not consult CanPlayInterstitial.
    void ShowInterstitial(AdCallback callback);
    bool CanPlayInterstitial(int currentLevel);
    /// The game reports a successful interstitial at `currentLevel`.
    void PlayedInterstitialAds(int currentLevel);
    /// ruler (0: by time, else by levels), first level, seconds between, levels between.
    void GetInterstitialConfig(int& ruler, int& startLevel, int& timeInterval, int& levelInterval);
    void ShowRewardedVideo(AdCallback callback, AdPlacement placement);
    bool IsRewardedVideoReady(AdPlacement placement);
    void ShowRewardedInterstitialAd(AdCallback callback, AdPlacement placement);
    bool IsRewardedInterstitialReady(AdPlacement placement);
    bool IsBigBannerReady();
    /// Always true.
    bool ShowBigBanner(AdCallback callback);
    void HideBigBanner();
    void ResetInterstitialIds(int param);
    /// A task's callback is about to run: the manager forgets it.
    void OnTaskCompleted(const AdTask& task);
    /// Always true: nothing to wait for before the first requests.
    static bool IsIDFAFinished() { return true; }
    /// Whether the screens show the banner strip (the analytics switch "banner").
    bool IsShowUIBanner() const;
    /// Starts the interstitial pacing from now.
    void InitControl();

    // Orders
    /// Turns an order string into the entries of the scratch list.
    void ParseCfg(std::string_view cfg);
    void SortBanner();
    void SortInterstitial();
    void SortRewardedVideo();
    void SortAdmob();
    /// "AdMob_0,AdMob_1": each entry as network name, "_" and unit index.
    static std::string RenderEntries(const std::vector<AdShow>& entries);

    // Looking on (tests and the adapters)
    const std::vector<std::shared_ptr<AdBase>>& Adapters() const { return m_ads; }
    const AdList& BannerAds() const { return m_bannerAds; }
    const AdList& InterstitialAds() const { return m_interstitialAds; }
    /// The rewarded order of a placement; null when it has none.
    AdList RewardedVideoAds(AdPlacement placement) const;
    const AdList& AdmobAds() const { return m_admob; }
    const std::vector<AdShow>& Tmp() const { return m_tmp; }
    const std::vector<std::shared_ptr<AdTask>>& Tasks() const { return m_tasks; }
    int LastInterstitialLevel() const { return m_lastInterstitialLevel; }

protected:
    /// A second copy destroys its object; the first becomes Instance, survives scene loads and
    /// starts everything (Init).
    void onCreate() override;
    /// App exit: every adapter's OnDestroy.
    void onDestroy() override;

private:
    void Init();
    void StartTask(AdType type, const AdList& list, AdCallback callback, AdPlacement placement);
    std::shared_ptr<AdBase> FirstAdapter(Advertiser ad) const;
    /// Copies `entries` keeping only the first AdMob entry, at unit 0.
    static std::vector<AdShow> WithBidding(const std::vector<AdShow>& entries);
    static void RemoveDisabled(std::vector<AdShow>& entries, const std::vector<Advertiser>& disabled);
    double Now() const;

    static inline engine::ComponentRef<Ads> s_instance;

    std::vector<std::shared_ptr<AdBase>> m_ads;
    AdList m_bannerAds;
    AdList m_interstitialAds;
    std::map<AdPlacement, AdList> m_rewardedVideoAds;
    AdList m_admob;
    std::vector<AdShow> m_tmp;
    std::vector<std::shared_ptr<AdTask>> m_tasks;
    std::string m_lastBannerCfg;
    std::string m_lastInterstitialCfg;
    std::map<AdPlacement, std::string> m_lastRewardedVideoCfg;
    int m_lastInterstitialLevel = -100;
    std::unique_ptr<AdEventQueue> m_eventQueue;
};
