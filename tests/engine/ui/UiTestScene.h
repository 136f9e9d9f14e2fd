/*
 * Stands up a small UI world for a test: the constructor sets the screen size and creates the
 * canvas object, and the helpers then hang rectangles under it or under a parent the test names.
 * Layout inputs are written straight to each new RectTransform, which is returned for further
 * changes.
 */
#pragma once
// A world with a UI system and a canvas, and helpers to hang rectangles on it.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SceneTestContext.h"

namespace ui_test {

struct UiTestScene {
    testing_support::SceneTestContext ctx;
    // Built from ctx's world, so ctx must stay declared above it: members are initialised in
    // declaration order.
    engine::UiSystem ui{ctx.world()};
    engine::GameObject* canvas = nullptr;

    explicit UiTestScene(glm::vec2 screen = {1080.0f, 1920.0f}) {
        ui.setScreenSize(screen);
        canvas = ctx.world().createObject("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
    }

    /// A rectangle under `parent` (the canvas by default).
    engine::RectTransform* rect(const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta,
                                glm::vec2 position = {0, 0}, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = ctx.world().createObject(name, parent ? parent : canvas);
        auto* r = o->addComponent<engine::RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = sizeDelta;
        r->setAnchoredPosition(position);
        return r;
    }
    engine::RectTransform* fullScreen(const char* name, engine::GameObject* parent = nullptr) {
        // Anchors from 0 to 1 with no size delta span the parent, so a smaller parent gives a
        // smaller rectangle.
        return rect(name, {0, 0}, {1, 1}, {0, 0}, {0, 0}, parent);
    }
};

}  // namespace ui_test
