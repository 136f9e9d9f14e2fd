#pragma once
// The analytics object: the one place that knows the event vocabulary. Each operation sends one
// fixed event (two for the interstitial show) built from literal texts and the numbers passed in,
// decimal without leading zeros. It also starts the analytics service, puts the player in an A/B
// bucket, times rewarded videos, and answers the ad layer's remote-configuration reads.
// One per process: kept across scene loads, reached through Instance(); a second copy destroys
// its object at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/analytics/ABTest.h"

class GAWrapper : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The player's A/B bucket, made by InitABTest.
    std::optional<::ABTest> ABTest;
    /// The placement whose rewarded-video timer runs, or empty.
    std::string currentRewardedVideoPlacement;

    /// The live analytics object, or nullptr.
    static GAWrapper* Instance() { return s_instance.get(); }
    /// True once the analytics object has started.
    static bool Inited() { return s_inited; }
    /// Forgets the flag, as at process start (GGame::GameStatics::Reset).
    static void ResetInited() { s_inited = false; }

    // Start-up
    /// The remote configuration was updated: logs it, and whether it is ready yet.
    static void onCommandCenterUpdate();
    /// Draws or reads the bucket and sets the service's first custom dimension to
    /// "level-a" (bucket A) or "level-b".
    void InitABTest();

    // Remote configuration, read afresh at every call
    /// The remote integer for `key`; `defaultValue` when not ready or not an integer.
    static int GetRemoteInt(std::string_view key, int defaultValue);
    /// The remote text for `key`; `defaultValue` when not ready or absent.
    static std::string GetRemoteString(std::string_view key, std::string_view defaultValue);
    static bool ShowAd();                    // "show_ad" != 0 (default 1): false switches interstitials and banner off
    static int InterstitialRuler();          // "in_ruler" (0): 0 spaces interstitials by time, else by levels
    static int InterstitialStartLevel();     // "in_startlv" (3): first level that may show one
    static int InterstitialInterval();       // "in_interval" (15): seconds between interstitials
    static int InterstitialLevel();          // "in_played" (1): levels between interstitials
    static bool InterstitialBeforeResult();  // "inter_touch" == 1 (0): the success interstitial before the screen
    static bool IsShowUIBanner();            // "banner" == 1 (0): show the screens' banner strip
    static int InterstitialOrderRuler();     // "in_order" (0)
    static int DoubleRewardStartLevel();     // "d_rw_lv" (1)

    // Rewarded-video timer (paused while the app is in the background)
    /// Remembers the placement and starts the service's timer named `adid`.
    void StartRewardTimer(const std::string& adid);
    /// Stops the timer, forgets the placement; milliseconds the video was in the foreground.
    std::int64_t StopRewardTimer(const std::string& adid);

    // Design events
    void DE_Enter();
    void DE_Sound();
    void DE_Vibrate();
    void DE_Shop();
    void DE_ShopRandom();
    void DE_ShopSelect(int id);
    void DE_PushEnter();
    void HomePageGamePageLevelRepeatDead(int level, int dead);
    void OnUserEnterMainPageClickButtonDesignEvent();

    // Ad design events (need no live analytics object)
    static void Ad_Banner_Req_Times();
    static void Ad_Banner_Loaded_Times(std::string_view advertiser);
    static void Ad_Banner_Show_Times(std::string_view advertiser);
    static void Ad_Banner_Click_Times(std::string_view advertiser);
    static void Ad_Inter_Req_Times();
    static void Ad_Inter_Loaded_Times(std::string_view advertiser);
    static void Ad_Inter_Show_Times(std::string_view advertiser);
    static void Ad_Inter_Show_Times(std::string_view advertiser, int level);
    static void Ad_Inter_Click_Times(std::string_view advertiser);
    static void Ad_Reward_Req_Times();
    static void Ad_Reward_Loaded_Times(std::string_view advertiser);
    static void Ad_Reward_Show_Times(std::string_view advertiser);
    static void Ad_Reward_Click_Times(std::string_view advertiser);

    // Progression events: a run's start, end and first plays
    void OnProgressionStart(int level);
    void PE_StartGameTimes(int level);
    void PE_StartGamePeople(int level);
    void PE_CompleteGamePeople(int level);
    void OnProgressionComplete(int level);
    void PE_ResetClickCount(int level, int count);
    void PE_FailGameTimes(int level);
    void PE_FailGamePeople(int level);
    void OnProgressionFailScore(int level);
    void OnProgressionClickNextLevel(int level);

    // Progression events: screens and buttons
    void PE_ResetClick(int level);
    void PE_CompleteReplaypageTimes(int level);
    void PE_ClickShop(int level);
    void PE_ShopGetCar(int carId);
    void PE_ShopGetControl(int controlId);
    void PE_ShopGetColor(int carId, int colorId);
    void PE_VideoReviveClick(bool b, int level);
    void PE_VideoRevive(int level);
    void PE_FailPageInterstitialOnClickRestart(int level);
    void PE_SuccessPageInterstitialOnClickNext(int level);
    void PE_SkipClick(int level);
    void PE_CarSkinClick(int level);
    void PE_GoldClick(int level);
    void Guide1_Straight();
    void Guide2_Right();
    void Guide3_Left();
    void Guide4_Shift();
    void Guide5_Revers();
    void PE_HeartHitTimes(int level);
    void PE_UndoClick(int level);
    void PE_SkinRewardClick(bool b, int level);
    void PE_SKinRewardGet(int level);
    void PE_CoinReviveClick(bool b, int level);
    void PE_DoubleCoinClick(bool b, int level);
    void PE_TreasureClick(bool b, int level);
    void PE_DoubleCoinGet(int level);
    void PE_TreasureGet(int level);
    void PE_CoinReive(int level);
    void PE_Skip(int level);
    void PE_ReviveTimeClick(bool b, int level);
    void PE_ReviveTime(int level);
    void PE_ChallengeFail(int level, bool isTimeout);

    // Resource events
    void RE_VideRevive();
    void RE_ShopGoldBuySteerWheel(int steerId, int coin);
    void RE_ShopVideoGotSteerWheel(int steerId);
    void RE_ShopVideoGotCar(int carId);
    void RE_ShopVideoGotColor(int carId, int colorId);
    void RE_VideoSkin();
    void RE_TimeRevive();
    void RE_ShopBuySkin(int skinid, int cost);
    void RE_VideoDoubleCoin();
    void RE_VideoTwoKey();
    void RE_ShopVideoSkin();
    void RE_CoinRevive();
    void RE_VideoSkip();

protected:
    /// A second copy destroys its object; the first stays across scene loads and starts the
    /// service, the remote-configuration notice and the A/B bucket.
    void onCreate() override;
    void onDestroy() override;
    /// Pauses (and resumes) the running rewarded-video timer.
    void onAppPause(bool paused) override;

private:
    static inline engine::ComponentRef<GAWrapper> s_instance;
    static inline bool s_inited = false;
    int m_remoteListener = 0;
};
