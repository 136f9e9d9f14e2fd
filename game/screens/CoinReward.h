#pragma once
// The coin reward, the screen of the scene "CoinReward" that the controller loads on top of the
// main scene: it offers 3 × the run's collected coins + 300, or three times as much for a watched
// rewarded video. Either way the coins burst out ("Get", with "Cash_Appear") and fly into the
// screen's own counter; a declined video may be followed by an interstitial when the ad rules
// allow it; then the controller closes the scene and starts the next level.
//
//   offer → (video granted | declined) → burst → flight → (interstitial if declined) → next level

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/screens/UIScreen.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class CoinFly;
class CoinUI;

class CoinReward : public UIScreen {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Text> LevelText;       // "Level N"
    engine::ComponentRef<engine::Text> CoinText;        // the offered amount, "+N"
    engine::ObjectRef BtnNoThank;                       // the decline button, shown from the second frame
    engine::ComponentRef<engine::Animator> ScreenAnim;  // the opening; its end event calls OnOpenAnimFinish
    engine::ComponentRef<engine::Animator> Anim;        // state "Get": the coin burst
    engine::ObjectRef TouchMask;                        // blocks input while the coins fly
    engine::ComponentRef<::CoinUI> CoinUI;              // the counter the coins fly to
    engine::ComponentRef<::CoinFly> CoinFly;            // the flight

    /// The base amount for `coinCollected` coins collected in the run.
    static int OfferFor(int coinCollected);
    /// The base amount on offer (a video pays three times as much).
    int Coin() const { return m_coin; }
    /// True once the player declined the video: an interstitial may follow the flight.
    bool PlayAds() const { return m_playAds; }

    /// Take by video: a rewarded video for coins; once watched, three times the offer flies.
    void OnClickGet();
    /// Decline: the offer flies, then perhaps an interstitial.
    void OnClickNoThank();
    /// The flight's end: the next level, after an interstitial when declined and allowed.
    void CoinFlyEnd();
    /// The decline button on.
    void ShowNoThank();
    /// The opening animation is over: its animator goes off.
    void OnOpenAnimFinish();
    /// Hands back to the controller, which closes the scene and starts the next level.
    void NextLevel();

protected:
    void onStart() override;

private:
    /// The burst: "Get" and "Cash_Appear", then after 0.45 s the flight of `coin`.
    engine::Routine FlyCoinsCo(int coin);
    /// Starts the burst once; a second start (a video granted after a decline) is refused.
    bool startBurst(int coin);

    int m_coin = 0;
    bool m_playAds = false;
    bool m_burstStarted = false;
    bool m_leaving = false;  // NextLevel ran: the scene is on its way out
};
