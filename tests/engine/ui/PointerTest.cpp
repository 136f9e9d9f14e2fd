// Pointer events: which element takes a press, taps against drags, and buttons.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/TouchSurface.h"
#include "tests/engine/ui/UiTestScene.h"

using engine::PointerEvent;
using engine::TouchSurface;
using ui_test::UiTestScene;

namespace {

// A full-screen touch surface under a button in the lower half, with a record of what each got.
struct PointerScene : UiTestScene {
    TouchSurface* pad = nullptr;
    engine::Button* button = nullptr;
    engine::Image* buttonImage = nullptr;
    std::vector<std::string> padEvents;
    std::vector<PointerEvent> padDetails;
    int clicks = 0;

    PointerScene() {
        pad = fullScreen("TouchPad")->gameObject().addComponent<TouchSurface>();
        auto record = [this](const char* what) {
            return [this, what](const PointerEvent& e) {
                padEvents.push_back(what);
                padDetails.push_back(e);
            };
        };
        pad->addListener(TouchSurface::Kind::Down, nullptr, record("down"));
        pad->addListener(TouchSurface::Kind::Up, nullptr, record("up"));
        pad->addListener(TouchSurface::Kind::Drag, nullptr, record("drag"));
        pad->addListener(TouchSurface::Kind::Click, nullptr, record("tap"));
        engine::GameObject* b = rect("Button", {0.5f, 0.25f}, {0.5f, 0.25f}, {400, 200})->gameObject().ref().get();
        buttonImage = b->addComponent<engine::Image>();
        button = b->addComponent<engine::Button>();
        button->onClick.addListener(nullptr, [this] { ++clicks; });
    }
    static constexpr glm::vec2 kOnButton{540, 480};
    static constexpr glm::vec2 kOffButton{540, 1400};
};

}  // namespace

// The usage example: a tap on the button clicks it; the touch surface below never hears of it.
TEST(Pointer, ButtonOverTouchSurfaceTakesThePress) {
    PointerScene s;
    EXPECT_TRUE(s.ui.pointerDown(0, PointerScene::kOnButton));
    EXPECT_TRUE(s.button->pressed());
    EXPECT_TRUE(s.ui.isPointerOverUi(0));
    EXPECT_TRUE(s.ui.pointerUp(0, PointerScene::kOnButton));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.padEvents.empty());

    // Elsewhere the touch surface takes it, with the finger's id and position; that finger does not
    // count as started over the interface (it steers the game).
    EXPECT_FALSE(s.ui.pointerDown(3, PointerScene::kOffButton));
    EXPECT_FALSE(s.ui.isPointerOverUi(3));
    ASSERT_EQ(s.padEvents, (std::vector<std::string>{"down"}));
    EXPECT_EQ(s.padDetails[0].pointerId, 3);
    EXPECT_EQ(s.padDetails[0].position, PointerScene::kOffButton);
    EXPECT_EQ(s.ui.raycast(PointerScene::kOffButton), &s.pad->gameObject());
}

// What lets a press through to the surface below, and what swallows it.
TEST(Pointer, RaycastSwitchesBlockersAndGroups) {
    PointerScene s;
    engine::GameObject* surface = &s.pad->gameObject();
    engine::GameObject* buttonObject = &s.button->gameObject();

    s.buttonImage->raycastTarget = false;  // a button whose picture catches nothing
    EXPECT_EQ(s.ui.raycast(PointerScene::kOnButton), surface);
    s.buttonImage->raycastTarget = true;

    auto* group = buttonObject->addComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(s.ui.raycast(PointerScene::kOnButton), surface);
    group->blocksRaycasts = true;
    EXPECT_EQ(s.ui.raycast(PointerScene::kOnButton), buttonObject);

    // An input blocker above everything swallows the press: nobody gets it, yet the UI took it.
    engine::GameObject* mask = s.fullScreen("TouchMask")->gameObject().ref().get();
    mask->addComponent<engine::InputBlocker>();
    EXPECT_TRUE(s.ui.pointerDown(0, PointerScene::kOnButton));
    s.ui.pointerUp(0, PointerScene::kOnButton);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_TRUE(s.padEvents.empty());
    mask->setActive(false);
    EXPECT_EQ(s.ui.raycast(PointerScene::kOnButton), buttonObject);

    // Nothing under the finger: the UI did not take it.
    s.pad->gameObject().setActive(false);
    EXPECT_FALSE(s.ui.pointerDown(1, PointerScene::kOffButton));
    EXPECT_FALSE(s.ui.isPointerOverUi(1));
}

// A canvas with a higher sort order is on top of one with a lower, whatever the hierarchy says.
TEST(Pointer, CanvasSortOrder) {
    PointerScene s;
    engine::GameObject* back = s.ctx.world().createObject("BackCanvas");
    back->addComponent<engine::RectTransform>();
    back->addComponent<engine::Canvas>()->sortOrder = -1;
    engine::GameObject* cover = s.fullScreen("Cover", back)->gameObject().ref().get();
    cover->addComponent<engine::Image>();
    EXPECT_EQ(s.ui.raycast(PointerScene::kOffButton), &s.pad->gameObject());
    back->getComponent<engine::Canvas>()->sortOrder = 5;
    EXPECT_EQ(s.ui.raycast(PointerScene::kOffButton), cover);
}

// Down and up within the tap distance is a tap; beyond it the press is a drag and no tap follows.
// Release and drag go to the element that took the press, wherever the finger is.
TEST(Pointer, TapAgainstDrag) {
    PointerScene s;
    s.ui.pointerDown(0, {100, 1500});
    s.ui.pointerMove(0, {105, 1503});  // within the tap distance: no drag yet
    s.ui.pointerUp(0, {106, 1504});
    EXPECT_EQ(s.padEvents, (std::vector<std::string>{"down", "up", "tap"}));

    s.padEvents.clear();
    s.padDetails.clear();
    s.ui.pointerDown(7, {100, 1500});
    s.ui.pointerMove(7, {160, 1500});
    s.ui.pointerMove(7, {200, 1450});
    s.ui.pointerUp(7, {200, 1450});
    EXPECT_EQ(s.padEvents, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(s.padDetails[1].delta, glm::vec2(60, 0));
    EXPECT_EQ(s.padDetails[2].delta, glm::vec2(40, -50));
    EXPECT_EQ(s.padDetails[2].pressPosition, glm::vec2(100, 1500));
    EXPECT_EQ(s.padDetails[3].pointerId, 7);

    // A press on the button that slides off and is released over the surface: no click, and the
    // surface hears nothing of that finger.
    s.padEvents.clear();
    s.ui.pointerDown(0, PointerScene::kOnButton);
    s.ui.pointerMove(0, PointerScene::kOffButton);
    s.ui.pointerUp(0, PointerScene::kOffButton);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_TRUE(s.padEvents.empty());
    EXPECT_FALSE(s.button->pressed());

    // Two fingers at once keep their own presses.
    s.ui.pointerDown(1, PointerScene::kOnButton);
    s.ui.pointerDown(2, PointerScene::kOffButton);
    s.ui.pointerUp(2, PointerScene::kOffButton);
    s.ui.pointerUp(1, PointerScene::kOnButton);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.padEvents, (std::vector<std::string>{"down", "up", "tap"}));
}

// The input layer's entry takes its events by kind.
TEST(Pointer, InputLayerEntry) {
    PointerScene s;
    PointerEvent e;
    e.kind = PointerEvent::Kind::Press;
    e.pointerId = 0;
    e.position = PointerScene::kOnButton;
    EXPECT_TRUE(s.ui.handlePointer(e));
    EXPECT_TRUE(s.ui.isPointerOverUi(0));
    e.kind = PointerEvent::Kind::Release;
    EXPECT_TRUE(s.ui.handlePointer(e));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(s.ui.isPointerOverUi(0));
}

// A button that is not interactable (itself or through a group) takes the press but does not
// click, and shows its disabled tint; pressed, it shows the pressed tint.
TEST(Pointer, ButtonStatesAndTints) {
    PointerScene s;
    s.ui.pointerDown(0, PointerScene::kOnButton);
    EXPECT_EQ(s.buttonImage->tint, s.button->pressedColor);
    s.ui.pointerUp(0, PointerScene::kOnButton);
    EXPECT_EQ(s.buttonImage->tint, s.button->normalColor);

    s.button->setInteractable(false);
    EXPECT_EQ(s.buttonImage->tint, s.button->disabledColor);
    s.ui.pointerDown(0, PointerScene::kOnButton);
    s.ui.pointerUp(0, PointerScene::kOnButton);
    EXPECT_EQ(s.clicks, 1);            // only the first, interactable press
    EXPECT_TRUE(s.padEvents.empty());  // the button still covers the surface

    s.button->setInteractable(true);
    auto* group = s.canvas->addComponent<engine::CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(s.button->isInteractable());
    s.ui.pointerDown(0, PointerScene::kOnButton);
    s.ui.pointerUp(0, PointerScene::kOnButton);
    EXPECT_EQ(s.clicks, 1);
}

namespace {

class ClickCounter : public engine::Component {
public:
    int count = 0;
    void bump() { ++count; }
};

}  // namespace

// Click listeners: calls named in the template run first, then listeners of code; a listener whose
// owner is gone is dropped.
TEST(Pointer, ClickListeners) {
    engine::TypeRegistry::instance()
        .component<ClickCounter>("PointerTestClickCounter")
        .operation("Bump", &ClickCounter::bump);
    PointerScene s;
    auto* counter = s.canvas->addComponent<ClickCounter>();
    std::vector<std::string> order;
    s.button->onClick.addCall(counter, "Bump");
    s.button->onClick.addCall(s.canvas, "Bump");  // every component of the object with the operation
    engine::GameObject* owner = s.ctx.world().createObject("Owner");
    auto* ownerComponent = owner->addComponent<ClickCounter>();
    s.button->onClick.addListener(ownerComponent, [&] { order.push_back("owned"); });
    s.button->click();
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(order.size(), 1u);
    s.ctx.world().destroy(owner);
    s.ctx.frames(1);
    s.button->click();
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(counter->count, 4);
}

// Taps on named controls (scenarios): found by the end of their path, refused when covered.
TEST(Pointer, FindTappableControls) {
    PointerScene s;
    std::string why;
    auto at = s.ui.findTappable("Canvas/Button", why);
    ASSERT_TRUE(at) << why;
    EXPECT_EQ(*at, PointerScene::kOnButton);
    EXPECT_TRUE(s.ui.findTappable("Button", why));
    EXPECT_FALSE(s.ui.findTappable("utton", why));  // whole names only
    EXPECT_NE(why.find("no active control"), std::string::npos);
    s.fullScreen("Mask")->gameObject().addComponent<engine::InputBlocker>();
    EXPECT_FALSE(s.ui.findTappable("Button", why));
    EXPECT_NE(why.find("cannot be tapped"), std::string::npos);
}
