/*
 * Adjusts one rectangle once, at creation, and leaves it alone on other devices or when its right
 * anchor is not exactly 1.
 */
#include "game/screens/UIRectLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFramework/DeviceUtil.h"

void UIRectLayout::onCreate() {
    if (!DeviceUtil::IsIphoneXDevice()) return;
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    if (!rect || rect->anchorMax.x != 1.0f) return;
    glm::vec2 offset = rect->offsetMax();
    // Only the vertical offset changes: (-20, -10) becomes (-20, -54).
    rect->setOffsetMax({offset.x, offset.y - 44.0f});
}

void UIRectLayout::Bind(engine::TypeRegistry& registry) { registry.component<UIRectLayout>("UIRectLayout"); }
