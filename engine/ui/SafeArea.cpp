/*
 * Turns the UI system's safe area into anchor fractions for the RectTransform on the same object;
 * with sizeDelta and the anchored position zeroed, the anchors alone decide the rectangle.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void SafeArea::fit() {
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    UiSystem* ui = UiSystem::current();
    if (!rect || !ui) return;
    glm::vec2 screen = ui->screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    UiRect area = ui->safeArea();
    if (fillScreen) {
        // Expresses the screen in fractions of the safe area: width 100, safe from 10 to 90, gives
        // anchors -0.125 and 1.125. The floor of 1 prevents division by zero.
        const glm::vec2 size = glm::max(area.max - area.min, glm::vec2(1.0f));
        rect->anchorMin = -area.min / size;
        rect->anchorMax = (screen - area.min) / size;
    } else {
        rect->anchorMin = area.min / screen;
        rect->anchorMax = area.max / screen;
    }
    rect->sizeDelta = {0.0f, 0.0f};
    rect->setAnchoredPosition({0.0f, 0.0f});
}

void SafeArea::onEnable() { fit(); }

void SafeArea::Bind(TypeRegistry& registry) {
    registry.component<SafeArea>("SafeArea").field("fillScreen", &SafeArea::fillScreen);
}

}  // namespace engine
