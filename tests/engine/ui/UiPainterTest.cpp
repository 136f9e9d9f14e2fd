// The pictures the interface hands to the renderer: order, cut fills, radial masks, group alpha,
// text lines with their effects. Built headless; the window only draws them.

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "tests/engine/ui/UiTestScene.h"

using engine::Image;
using engine::Renderer;
using ui_test::UiTestScene;

namespace {

int opaquePixels(const engine::Texture& t) {
    int n = 0;
    for (size_t i = 3; i < t.pixels().size(); i += 4)
        n += t.pixels()[i] > 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(UiPainter, DrawsInHierarchyOrderWithCutFills) {
    UiTestScene s({540, 960});  // half the reference: canvas units are half pixels
    engine::RectTransform* back = s.fullScreen("Back");
    back->gameObject().addComponent<Image>()->setColor(engine::Color::black());
    engine::RectTransform* bar = s.rect("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {0, 0}, &back->gameObject());
    Image* fill = bar->gameObject().addComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->setFillAmount(0.5f);
    engine::GameObject* hidden = s.rect("Hidden", {0, 0}, {1, 1}, {0, 0})->gameObject().ref().get();
    hidden->addComponent<Image>();
    hidden->setActive(false);

    engine::UiPainter painter;
    std::vector<Renderer::ScreenImage> images = painter.build(s.ui);
    ASSERT_EQ(images.size(), 2u);  // the back, then the bar on top; nothing of the hidden one
    EXPECT_EQ(images[0].rect, glm::vec4(0, 0, 540, 960));
    EXPECT_EQ(images[0].color, engine::Color::black());
    // 400 × 100 canvas units = 200 × 50 pixels, centred; half of it from the left.
    EXPECT_EQ(images[1].rect, glm::vec4(170, 455, 100, 50));
    EXPECT_EQ(images[1].uv, glm::vec4(0, 0, 0.5f, 1));

    // A group fades everything below it.
    back->gameObject().addComponent<engine::CanvasGroup>()->alpha = 0.5f;
    images = painter.build(s.ui);
    EXPECT_FLOAT_EQ(images[1].color.a, 0.5f);
}

TEST(UiPainter, RadialFillDrawsThroughAMask) {
    UiTestScene s;
    Image* ring = s.rect("Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64})->gameObject().addComponent<Image>();
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial;
    ring->setFillAmount(0.25f);
    engine::UiPainter painter;
    std::vector<Renderer::ScreenImage> images = painter.build(s.ui);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(images[0].texture);
    EXPECT_EQ(images[0].texture->width(), 64);
    EXPECT_NEAR(opaquePixels(*images[0].texture), 64 * 64 / 4, 64);
}

TEST(UiPainter, TextLinesWithOutline) {
    UiTestScene s;
    engine::Text* text =
        s.rect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 200})->gameObject().addComponent<engine::Text>();
    text->setText("LEVEL 12");
    text->fontSize = 60;
    text->setColor(engine::Color::hex(0xffcc00));
    text->effect = engine::Text::Effect::Outline;
    engine::UiPainter painter;
    std::vector<Renderer::ScreenImage> images = painter.build(s.ui);
    ASSERT_EQ(images.size(), 5u);  // four outline copies under the text itself
    const Renderer::ScreenImage& main = images.back();
    ASSERT_TRUE(main.texture);
    EXPECT_EQ(main.color, engine::Color::hex(0xffcc00));
    EXPECT_GT(opaquePixels(*main.texture), 100);
    EXPECT_EQ(images[0].texture, main.texture);  // the same line picture, tinted for the outline
    EXPECT_EQ(images[0].color.r, 0.0f);
    // Centred on the screen's centre.
    EXPECT_NEAR(main.rect.x + main.rect.z * 0.5f, 540.0f, 2.0f);
}
