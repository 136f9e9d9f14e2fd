#pragma once
// A coin flight: coin images (the children of the animator's object) burst out by the animator's
// state "CoinFly" and then fly one after another, 0.05 s apart, to the icon of a coin counter in
// 0.3 s each, fading out in the last tenth of their move. Each coin that arrives adds its share of
// the amount to the profile's coins (stored at once) with the sound "CashCounter", so a flight
// that is cut short credits exactly the coins that arrived. 0.1 s after the last arrival
// `onCoinFlyEnd` is raised.
//
//   fly->FlyCoin(300);  // ten coins: 30 each

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Animator;
}  // namespace engine

class CoinFly : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    bool CreateCoinUi = false;                            // make an own counter under the screen manager's Popup
    engine::ComponentRef<engine::Animator> FlyCoinsAnim;  // state "CoinFly"; its children are the coins
    engine::ObjectRef CoinUi;                             // the counter the coins fly to (its CoinUI's icon)
    engine::UiEvent onCoinFlyEnd;                         // raised 0.1 s after the last coin arrived

    // Timing, seconds of game time
    static constexpr float kFlySeconds = 0.3f;   // one coin's way to the counter
    static constexpr float kStagger = 0.05f;     // between the starts of two coins
    static constexpr float kFadeSeconds = 0.1f;  // the fade at the end of a coin's way
    static constexpr float kEndDelay = 0.1f;     // from the last arrival to onCoinFlyEnd

    /// What each of `coins` coins adds when `amount` flies: the larger of 1 and amount / coins
    /// (integer division) for every coin but the last, as long as some of the amount is left, and
    /// the rest for the last one. The shares add up to the amount; none for an amount of 0 or less.
    static std::vector<int> Shares(int amount, int coins);

    /// Starts a flight of `coinNum` coins: the coins show and the burst animation plays from its
    /// start; its end event (OnCoinFlyAnimEnd) sends them off.
    void FlyCoin(int coinNum);
    /// The animator at the start of the burst and off, the coins hidden, nothing in the air.
    void Reset();
    /// Shows or hides every coin.
    void SetCoinVisible(bool visible);
    /// The end of the burst: every coin starts its way to the counter.
    void OnCoinFlyAnimEnd();
    /// Destroys the counter object the coins fly to.
    void Dismiss();
    /// Without the flight: the burst plays, and 0.9 s later the whole amount is added at once.
    engine::Routine FlyCoinsCo(int coinNum);

    /// Coins still in the air, and the shares still to be credited (for tests and the trace).
    int CoinsInFlight() const { return static_cast<int>(m_coins.size()); }
    const std::vector<int>& SharesToCome() const { return m_coinGets; }

protected:
    void onCreate() override;

private:
    /// One coin arrived: its share is credited; after the last one the end event is scheduled.
    void OnOneCoinFlyEnd();
    /// Raises onCoinFlyEnd.
    void OnCoinFlyEnd();
    /// The coin images: the animator's children.
    std::vector<engine::GameObject*> coinObjects() const;

    int m_num = 0;
    std::vector<engine::ObjectRef> m_coins;  // in flight order
    std::vector<int> m_coinGets;             // the share of each coin still to arrive, same order
};
