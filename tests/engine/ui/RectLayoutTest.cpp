// Layout of rectangles on the canvas: anchors, pivot, offsets, the canvas' scaling to the window,
// the safe area, and the Transform that follows the layout.

#include <gtest/gtest.h>

#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiTestScene.h"

using engine::RectTransform;
using engine::UiRect;
using ui_test::UiTestScene;

namespace {

void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.max.x, max.x, 0.01f);
    EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

}  // namespace

// The same layout at the reference size and at half of it: every rectangle keeps its place as a
// share of the screen when the window has the reference proportions.
TEST(RectLayout, AnchorsAtTwoWindowSizes) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    for (Case c : {Case{{1080, 1920}, 1.0f}, Case{{540, 960}, 0.5f}}) {
        UiTestScene s(c.screen);
        // A bar stretched along the top, 200 high, 20 in from both sides.
        RectTransform* bar = s.rect("Bar", {0, 1}, {1, 1}, {-40, 200});
        bar->pivot = {0.5f, 1.0f};
        // A 300×120 button 50 up from the bottom-right corner, pivot at its own corner.
        RectTransform* button = s.rect("Button", {1, 0}, {1, 0}, {300, 120}, {-50, 50});
        button->pivot = {1, 0};
        // A child centred in the bar, half its width.
        RectTransform* label = s.rect("Label", {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, &bar->gameObject());

        float k = c.scale;
        EXPECT_FLOAT_EQ(s.canvas->getComponent<engine::Canvas>()->scaleFactor(), k);
        expectRect(bar->screenRect(), glm::vec2(20, 1720) * k, glm::vec2(1060, 1920) * k);
        expectRect(button->screenRect(), glm::vec2(730, 50) * k, glm::vec2(1030, 170) * k);
        expectRect(label->screenRect(), glm::vec2(280, 1720) * k, glm::vec2(800, 1920) * k);
        EXPECT_NEAR(button->size().x, 300.0f, 1e-3f);  // canvas units do not change with the window
    }
}

// A window of other proportions: width and height are matched by half each, and stretched
// rectangles take up the extra canvas units.
TEST(RectLayout, MatchesWidthAndHeightByHalf) {
    UiTestScene s({1080, 960});  // as wide as the reference, half as tall
    auto* canvas = s.canvas->getComponent<engine::Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(canvas->size().x, 1080.0f / std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(canvas->size().y, 960.0f / std::sqrt(0.5f), 0.01f);
    RectTransform* full = s.fullScreen("Full");
    expectRect(full->screenRect(), {0, 0}, {1080, 960});
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-6f);
}

// Offsets are the corners' distances from their anchors; lowering the top-right offset by 44
// moves only the top edge.
TEST(RectLayout, OffsetsMoveOneEdge) {
    UiTestScene s;
    RectTransform* r = s.rect("Top", {0, 1}, {1, 1}, {0, 300});
    r->pivot = {0.5f, 1.0f};
    r->setAnchoredPosition({0, 0});
    EXPECT_NEAR(r->offsetMin().y, -300.0f, 1e-3f);
    EXPECT_NEAR(r->offsetMax().y, 0.0f, 1e-3f);
    UiRect before = r->screenRect();
    r->setOffsetMax(r->offsetMax() - glm::vec2(0, 44));
    UiRect after = r->screenRect();
    EXPECT_NEAR(after.max.y, before.max.y - 44.0f, 1e-3f);
    EXPECT_NEAR(after.min.y, before.min.y, 1e-3f);
    EXPECT_NEAR(after.min.x, before.min.x, 1e-3f);
    EXPECT_NEAR(after.max.x, before.max.x, 1e-3f);

    r->setOffsetMin({10, -200});
    EXPECT_NEAR(r->offsetMin().x, 10.0f, 1e-3f);
    EXPECT_NEAR(r->offsetMin().y, -200.0f, 1e-3f);
    EXPECT_NEAR(r->offsetMax().y, -44.0f, 1e-3f);  // the other corner stays
}

// Moving the Transform (as tweens do) moves the rectangle, and its anchored position follows;
// world positions of elements are screen pixels.
TEST(RectLayout, TransformFollowsLayout) {
    UiTestScene s({540, 960});
    RectTransform* r = s.rect("Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {200, 0});
    EXPECT_NEAR(r->transform().position().x, 270.0f + 100.0f, 1e-3f);  // 200 canvas units = 100 px
    r->transform().setPosition({100, 480, 0});
    EXPECT_NEAR(r->anchoredPosition().x, -340.0f, 1e-3f);
    EXPECT_NEAR(r->screenPosition().x, 100.0f, 1e-3f);
    // A new window size keeps the anchored position, not the pixel position.
    s.ui.setScreenSize({1080, 1920});
    EXPECT_NEAR(r->anchoredPosition().x, -340.0f, 1e-3f);
    EXPECT_NEAR(r->screenPosition().x, 540.0f - 340.0f, 1e-3f);
}

// Scale and turn apply about the pivot, for drawing and for hit tests alike.
TEST(RectLayout, ScaleAndTurnAboutThePivot) {
    UiTestScene s;
    RectTransform* r = s.rect("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    r->transform().setLocalScale({2, 2, 1});
    expectRect(r->screenRect(), {340, 860}, {740, 1060});
    EXPECT_TRUE(r->containsScreenPoint({735, 960}));
    r->transform().setLocalScale({1, 1, 1});
    r->transform().setLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(r->containsScreenPoint({540, 1055}));  // the long side now stands upright
    EXPECT_FALSE(r->containsScreenPoint({635, 960}));
}

TEST(RectLayout, SafeAreaParsing) {
    auto insets = engine::UiSystem::parseSafeArea("132,102,0,0");
    ASSERT_TRUE(insets);
    EXPECT_EQ(insets->top, 132);
    EXPECT_EQ(insets->bottom, 102);
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,-3,4", "1,,2,3", "1, 2,3,4"})
        EXPECT_FALSE(engine::UiSystem::parseSafeArea(bad)) << bad;
}

// A notch of 132 px at the top and a home bar of 102 px: a safe-area rectangle keeps its
// top-anchored content below the notch, and follows a change of the insets.
TEST(RectLayout, SafeAreaInset) {
    UiTestScene s({1125, 2436});
    s.ui.setSafeAreaInsets({132, 102, 0, 0});
    RectTransform* safe = s.fullScreen("Safe");
    safe->gameObject().addComponent<engine::SafeArea>();
    RectTransform* title = s.rect("Title", {0, 1}, {1, 1}, {0, 100}, {0, 0}, &safe->gameObject());
    title->pivot = {0.5f, 1.0f};
    expectRect(safe->screenRect(), {0, 102}, {1125, 2436 - 132});
    EXPECT_NEAR(title->screenRect().max.y, 2436.0f - 132.0f, 0.01f);

    // A backdrop inside the safe area still covers the whole screen, notch and home bar too.
    RectTransform* backdrop = s.rect("Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &safe->gameObject());
    auto* fill = backdrop->gameObject().addComponent<engine::SafeArea>();
    fill->fillScreen = true;
    fill->fit();
    expectRect(backdrop->screenRect(), {0, 0}, {1125, 2436});

    s.ui.setSafeAreaInsets({});
    EXPECT_NEAR(title->screenRect().max.y, 2436.0f, 0.01f);
    expectRect(backdrop->screenRect(), {0, 0}, {1125, 2436});
}

// A banner strip reserved at the bottom: bottom-anchored controls of a safe area move above it
// (and above a home bar, whichever is taller), and come back down when the strip goes.
TEST(RectLayout, SafeAreaKeepsAboveAReservedBottomStrip) {
    struct Case {
        int homeBar;
        float strip;
        float bottom;  // of the safe area, pixels
    };
    for (const Case c : {Case{0, 84, 84}, Case{102, 84, 102}, Case{40, 84, 84}, Case{0, 0, 0}}) {
        UiTestScene s({540, 960});
        s.ui.setSafeAreaInsets({0, c.homeBar, 0, 0});
        RectTransform* safe = s.fullScreen("Safe");
        safe->gameObject().addComponent<engine::SafeArea>();
        RectTransform* reset = s.rect("BtnReset", {0.5f, 0}, {0.5f, 0}, {75, 75}, {0, 37.5f}, &safe->gameObject());
        s.ui.setBottomReserve(c.strip);
        EXPECT_NEAR(safe->screenRect().min.y, c.bottom, 0.01f) << c.homeBar << " " << c.strip;
        EXPECT_GE(reset->screenRect().min.y + 0.01f, c.strip) << "the button lies above the strip";
        s.ui.setBottomReserve(0);
        EXPECT_NEAR(safe->screenRect().min.y, static_cast<float>(c.homeBar), 0.01f);
    }
}

// A canvas inside another interface lays out as a plain rectangle of its parent.
TEST(RectLayout, NestedCanvasIsARectangle) {
    UiTestScene s({540, 960});
    RectTransform* panel = s.rect("Panel", {0, 0}, {0.5f, 0.5f}, {0, 0});
    panel->gameObject().addComponent<engine::Canvas>();
    expectRect(panel->screenRect(), {0, 0}, {270, 480});
}
