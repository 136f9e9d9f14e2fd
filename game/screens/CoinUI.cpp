/*
 * Keeps a label equal to the profile's coin balance. The first frame shows the current value and
 * subscribes SetNum to the balance's change event, so the opening value and later changes take the
 * same path; destruction ends the subscription.
 */
#include "game/screens/CoinUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFramework/EngineExtension.h"
#include "game/profile/Game.h"
#include "game/profile/User.h"

float CoinUI::LabelWidth(int characters) {
    // One character gives 160 and three give 160 + 2 × 20 = 200; the lower bound matters only for
    // a count of 0, where the sum would be 140.
    return std::max(160.0f, 160.0f + 20.0f * static_cast<float>(characters - 1));
}

void CoinUI::onStart() {
    IntAttrValue& coins = GGame::Game::User().Coins;
    SetNum(coins.Value());
    coins.onChanged.Subscribe(this, &CoinUI::SetNum);
    m_subscribed = true;
}

void CoinUI::onDestroy() {
    // The profile outlives every screen; a counter that never started never subscribed.
    if (m_subscribed) GGame::Game::User().Coins.onChanged.Unsubscribe(this, &CoinUI::SetNum);
}

void CoinUI::SetNum(int num) {
    engine::Text* label = CoinNum.get();
    if (!label) return;
    std::string text = std::to_string(num);
    if (auto* rect = label->gameObject().getComponent<engine::RectTransform>()) {
        // The count is of characters, not digits, so a minus sign widens the label too: -5 gets
        // 180.
        rect->setSize({LabelWidth(static_cast<int>(text.size())), rect->size().y});
    }
    // The string is moved away here, so its length has to be read before this line.
    label->setText(std::move(text));
}

void CoinUI::PlayNumAnim() {
    if (engine::Animation* anim = Num.get()) EngineExtension::PlayFromStart(*anim);
}

void CoinUI::StopNumAnim() {
    engine::Animation* anim = Num.get();
    if (!anim) return;
    anim->stop();
    EngineExtension::MoveToNormalizedTime(*anim, 0.0f);
    anim->setEnabled(false);
    anim->stop();
}

void CoinUI::Bind(engine::TypeRegistry& registry) {
    registry.component<CoinUI>("CoinUI")
        .field("Icon", &CoinUI::Icon)
        .field("Num", &CoinUI::Num)
        .field("CoinNum", &CoinUI::CoinNum)
        .operation("PlayNumAnim", &CoinUI::PlayNumAnim)
        .operation("StopNumAnim", &CoinUI::StopNumAnim)
        .operation("PlayIconAnim", &CoinUI::PlayIconAnim)
        .operation("StopIconAnim", &CoinUI::StopIconAnim);
}
