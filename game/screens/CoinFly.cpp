/*
 * Runs the coin flight and credits the profile. FlyCoin stores the amount and starts the burst;
 * when the burst ends, OnCoinFlyAnimEnd splits the amount into shares and gives each coin a
 * delayed move. Each finished move calls OnOneCoinFlyEnd, which takes one entry off the front of
 * both m_coinGets and m_coins, and the arrival that empties m_coins schedules OnCoinFlyEnd.
 * FlyCoinsCo bypasses those lists and credits the whole amount itself.
 */
#include "game/screens/CoinFly.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/profile/Game.h"
#include "game/profile/User.h"
#include "game/screens/CoinUI.h"
#include "game/screens/UIManager.h"

namespace {

const char* kBurstState = "CoinFly";

// The balance after `share` more, held at the largest value instead of wrapping round.
int creditedBalance(int balance, int share) {
    // The limit is tested by subtraction, since adding first could already overflow. For a balance
    // of 2147483600 and a share of 100, the limit less the share is 2147483547, which is below the
    // balance, so 2147483647 is returned.
    if (share > 0 && balance > std::numeric_limits<int>::max() - share) return std::numeric_limits<int>::max();
    return balance + share;
}

void addCoins(int amount) {
    IntAttrValue& coins = GGame::Game::User().Coins;
    coins.SetValue(creditedBalance(coins.Value(), amount));
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("CashCounter", 1.0f);
}

}  // namespace

std::vector<int> CoinFly::Shares(int amount, int coins) {
    std::vector<int> out;
    if (coins <= 0) return out;
    const int share = std::max(1, amount / coins);
    int remaining = amount;
    for (int i = 0; i < coins; ++i) {
        if (remaining < 1) continue;
        // Holding back one share for the coins behind keeps `remaining` at 1 or more until the
        // last coin, so a positive amount yields exactly `coins` entries. 10 over 4 coins gives 2,
        // 2, 2, 4; 3 over 5 coins gives 1, 1, 0, 0, 1.
        const int get = i == coins - 1 ? remaining : std::min(share, remaining - share);
        out.push_back(get);
        remaining -= get;
    }
    return out;
}

void CoinFly::onCreate() {
    if (CreateCoinUi) {
        UIManager* ui = UIManager::Instance();
        engine::GameObject* popup = ui ? ui->Popup.get() : nullptr;
        engine::GameObject* counter = popup && ui->CoinUi.valid() ? world().instantiate(ui->CoinUi, popup) : nullptr;
        if (counter) {
            // Moves the new counter to the last place among Popup's children.
            counter->transform().setSiblingIndex(popup->transform().childCount() - 1);
            counter->setActive(true);
            CoinUi = counter;
        } else {
            engine::Log::error("coin flight " + gameObject().name() +
                               ": no coin counter made (no screen manager, Popup or coin counter template)");
        }
    }
    Reset();
}

std::vector<engine::GameObject*> CoinFly::coinObjects() const {
    std::vector<engine::GameObject*> out;
    engine::Animator* anim = FlyCoinsAnim.get();
    if (!anim) return out;
    for (engine::Transform* child : anim->transform().children())
        out.push_back(&child->gameObject());
    return out;
}

// The animator is enabled only long enough to be put back at the burst's start, then switched off
// so that the burst waits for FlyCoin or FlyCoinsCo.
void CoinFly::Reset() {
    if (engine::Animator* anim = FlyCoinsAnim.get()) {
        anim->setEnabled(true);
        anim->play(kBurstState, 0, 0.0f);
    }
    SetCoinVisible(false);
    if (engine::Animator* anim = FlyCoinsAnim.get()) anim->setEnabled(false);
    m_coins.clear();
    m_coinGets.clear();
}

void CoinFly::SetCoinVisible(bool visible) {
    for (engine::GameObject* coin : coinObjects())
        coin->setActive(visible);
}

void CoinFly::FlyCoin(int coinNum) {
    m_coins.clear();
    m_num = coinNum;
    SetCoinVisible(true);
    engine::Animator* anim = FlyCoinsAnim.get();
    if (!anim) {
        engine::Log::error("coin flight " + gameObject().name() + ": no FlyCoinsAnim animator; the coins go at once");
        // Without an animator no end event would come, so the next step is called directly. It
        // finds no coins and schedules onCoinFlyEnd, so listeners are still told.
        OnCoinFlyAnimEnd();
        return;
    }
    anim->setEnabled(true);
    anim->play(kBurstState, 0, 0.0f);
}

void CoinFly::OnCoinFlyAnimEnd() {
    std::vector<engine::GameObject*> coins = coinObjects();
    const int n = static_cast<int>(coins.size());
    m_coins.clear();
    m_coinGets = Shares(m_num, n);

    engine::GameObject* counterObject = CoinUi.get();
    CoinUI* counter = counterObject ? counterObject->getComponent<CoinUI>() : nullptr;
    // The target falls back from the counter's icon to the counter object, and last to this
    // object's own position, so the moves still finish and the end event still follows.
    glm::vec3 target = transform().position();
    if (counter && counter->Icon) {
        target = counter->Icon->transform().position();
    } else if (counterObject) {
        target = counterObject->transform().position();
    } else {
        engine::Log::error("coin flight " + gameObject().name() + ": no coin counter to fly to");
    }

    // The callbacks hold a reference that is checked on arrival instead of a raw pointer, as this
    // component may be gone by then.
    engine::ComponentRef<CoinFly> self(this);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* coin = coins[static_cast<size_t>(i)];
        m_coins.emplace_back(coin);
        // Coin i starts at i * 0.05 s. Of ten coins the last starts at 0.45 s, begins to fade at
        // 0.65 s and arrives at 0.75 s.
        const float start = static_cast<float>(i) * kStagger;
        engine::tweenMove(coin->transform(), target, kFlySeconds).delay(start).link(this).onComplete([self] {
            if (CoinFly* fly = self.get()) fly->OnOneCoinFlyEnd();
        });
        if (auto* image = coin->getComponent<engine::Image>()) {
            engine::tweenFade(*image, 0.0f, kFadeSeconds)
                .ease(engine::Ease::Linear)
                .delay(start + kFlySeconds - kFadeSeconds)
                .link(this);
        }
    }
    if (engine::Animator* anim = FlyCoinsAnim.get()) anim->setEnabled(false);
    // No coin images: nothing arrives, and the end follows as after a last arrival.
    if (n == 0) {
        engine::Log::error("coin flight " + gameObject().name() + ": no coin images under FlyCoinsAnim");
        invoke("OnCoinFlyEnd", kEndDelay);
    }
}

void CoinFly::OnOneCoinFlyEnd() {
    // An amount below 1 produces no shares although the coins still fly, so an arrival may find
    // the list empty.
    if (!m_coinGets.empty()) {
        const int share = m_coinGets.front();
        m_coinGets.erase(m_coinGets.begin());
        addCoins(share);
    }
    // Taking the front entry matches the arriving coin because all moves last equally long and
    // start in list order.
    if (!m_coins.empty()) m_coins.erase(m_coins.begin());
    if (m_coins.empty()) invoke("OnCoinFlyEnd", kEndDelay);
}

void CoinFly::OnCoinFlyEnd() { onCoinFlyEnd.invoke(); }

void CoinFly::Dismiss() { world().destroy(CoinUi.get()); }

engine::Routine CoinFly::FlyCoinsCo(int coinNum) {
    if (engine::Animator* anim = FlyCoinsAnim.get()) {
        anim->setEnabled(true);
        anim->play(kBurstState, 0, 0.0f);
    }
    co_await engine::waitSeconds(0.9);
    // The credit comes after the wait, so a routine stopped earlier adds nothing.
    addCoins(coinNum);
}

void CoinFly::Bind(engine::TypeRegistry& registry) {
    registry.component<CoinFly>("CoinFly")
        .field("CreateCoinUi", &CoinFly::CreateCoinUi)
        .field("FlyCoinsAnim", &CoinFly::FlyCoinsAnim)
        .field("CoinUi", &CoinFly::CoinUi)
        .field("onCoinFlyEnd", &CoinFly::onCoinFlyEnd)
        .operation("Reset", &CoinFly::Reset)
        .operation("OnCoinFlyAnimEnd", &CoinFly::OnCoinFlyAnimEnd)
        .operation("OnCoinFlyEnd", &CoinFly::OnCoinFlyEnd)
        .operation("Dismiss", &CoinFly::Dismiss);
}
