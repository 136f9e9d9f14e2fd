// What images and texts show: the filled part of an image, kept proportions, and text measuring,
// wrapping and best fit with the real font.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

using engine::Image;
using engine::Text;
using engine::UiRect;
using engine::UiVertex;
using ui_test::UiTestScene;

namespace {

float area(const std::vector<UiVertex>& mesh) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        glm::vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

UiRect bounds(const std::vector<UiVertex>& mesh) {
    UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const UiVertex& v : mesh) {
        r.min = glm::min(r.min, v.position);
        r.max = glm::max(r.max, v.position);
    }
    return r;
}

const UiRect kRect{{-100, -50}, {100, 50}};  // 200 × 100, area 20000

}  // namespace

// The visible area is the fill amount's share of the rectangle, for every method.
TEST(ImageFill, AreaFollowsTheAmount) {
    UiTestScene s;
    Image* image = s.rect("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100})->gameObject().addComponent<Image>();
    image->type = Image::Type::Filled;
    for (auto method : {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial}) {
        image->fillMethod = method;
        // Radial fills sweep by angle: a quarter, a half and three quarters cover those shares exactly.
        for (float amount : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            image->setFillAmount(amount);
            EXPECT_NEAR(area(image->buildMesh(kRect)), 20000.0f * amount, 1.0f)
                << "method " << static_cast<int>(method) << " amount " << amount;
        }
    }
    image->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->setFillAmount(-1.0f);
    EXPECT_TRUE(image->buildMesh(kRect).empty());
}

// Where the filled part sits: a half-filled bar from the left or the right, a radial quarter
// from the bottom going clockwise, and picture coordinates that cut the picture rather than squeeze it.
TEST(ImageFill, OriginsAndPictureCoordinates) {
    UiTestScene s;
    Image* image = s.rect("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100})->gameObject().addComponent<Image>();
    image->type = Image::Type::Filled;
    image->setFillAmount(0.5f);
    image->fillOrigin = 0;
    auto mesh = image->buildMesh(kRect);
    EXPECT_EQ(bounds(mesh), (UiRect{{-100, -50}, {0, 50}}));
    float maxU = 0.0f;
    for (const UiVertex& v : mesh)
        maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
    image->fillOrigin = 1;
    EXPECT_EQ(bounds(image->buildMesh(kRect)), (UiRect{{0, -50}, {100, 50}}));

    image->fillMethod = Image::FillMethod::Radial;
    image->fillOrigin = 0;  // from the bottom
    image->fillClockwise = true;
    image->setFillAmount(0.25f);
    // Clockwise from the bottom the first quarter is the lower-left one; counter-clockwise the lower-right.
    UiRect quarter = bounds(image->buildMesh(kRect));
    EXPECT_NEAR(quarter.min.x, -100.0f, 1e-3f);
    EXPECT_NEAR(quarter.max.x, 0.0f, 1e-3f);
    EXPECT_NEAR(quarter.min.y, -50.0f, 1e-3f);
    EXPECT_NEAR(quarter.max.y, 0.0f, 1e-3f);
    image->fillClockwise = false;
    quarter = bounds(image->buildMesh(kRect));
    EXPECT_NEAR(quarter.min.x, 0.0f, 1e-3f);
    EXPECT_NEAR(quarter.max.x, 100.0f, 1e-3f);
}

// A tween fills the image through its fill target, as the countdown does.
TEST(ImageFill, TweenedFill) {
    UiTestScene s;
    engine::TweenSystem tweens(s.ctx.world());
    Image* image = s.rect("Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100})->gameObject().addComponent<Image>();
    image->type = Image::Type::Filled;
    engine::tweenFill(*image, 0.0f, 1.0f).ease(engine::Ease::Linear);
    s.ctx.seconds(0.5);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
    engine::tweenFade(*image, 0.0f, 0.1f);
    s.ctx.seconds(0.2);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
}

// Preserved proportions: a 2:1 picture in a square shows as a centred 2:1 band.
TEST(ImageFill, PreserveAspect) {
    UiTestScene s;
    Image* image = s.rect("Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100})->gameObject().addComponent<Image>();
    image->setTexture(std::make_shared<engine::Texture>(2, 1, std::vector<std::uint8_t>(8, 255), "wide"));
    UiRect square{{-50, -50}, {50, 50}};
    EXPECT_EQ(image->drawnRect(square), square);
    image->preserveAspect = true;
    EXPECT_EQ(image->drawnRect(square), (UiRect{{-50, -25}, {50, 25}}));
}

// Measuring with the real font: longer texts are wider, bold is wider, sizes scale the height.
TEST(TextMeasure, MeasuresWithTheFont) {
    UiTestScene s;
    Text* text = s.rect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100})->gameObject().addComponent<Text>();
    text->fontSize = 40;
    text->setText("LEVEL 7");
    glm::vec2 short7 = text->preferredSize();
    text->setText("LEVEL 12");
    glm::vec2 long12 = text->preferredSize();
    EXPECT_GT(short7.x, 100.0f);
    EXPECT_GT(long12.x, short7.x);
    EXPECT_NEAR(long12.y, short7.y, 0.5f);
    EXPECT_GT(long12.y, 40.0f);
    EXPECT_LT(long12.y, 60.0f);
    text->bold = true;
    EXPECT_GT(text->preferredSize().x, long12.x);
    text->bold = false;
    text->fontSize = 80;
    EXPECT_NEAR(text->preferredSize().x, 2.0f * long12.x, 0.1f * long12.x);
    text->setText("Grüße, ça va? 99%");  // UTF-8 beyond ASCII measures like any text
    EXPECT_GT(text->preferredSize().x, 0.0f);
}

// Lines break between words at the rectangle's width and at "\n"; alignment places them.
TEST(TextMeasure, WrapsAndAligns) {
    UiTestScene s;
    Text* text = s.rect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400})->gameObject().addComponent<Text>();
    text->fontSize = 40;
    text->setText("Level 12 cleared! Well done\nNext");
    UiRect rect = text->rectTransform()->rect();
    Text::Layout layout = text->layout(rect);
    ASSERT_GE(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines.back().text, "Next");
    for (const Text::Line& line : layout.lines)
        EXPECT_LE(line.box.width(), 300.0f) << line.text;
    text->horizontalAlign = Text::HAlign::Left;
    text->verticalAlign = Text::VAlign::Top;
    layout = text->layout(rect);
    EXPECT_FLOAT_EQ(layout.lines[0].box.min.x, rect.min.x);
    EXPECT_FLOAT_EQ(layout.lines[0].box.max.y, rect.max.y);
    text->horizontalAlign = Text::HAlign::Right;
    layout = text->layout(rect);
    EXPECT_FLOAT_EQ(layout.lines[0].box.max.x, rect.max.x);
}

// Best fit picks the largest size at which the text fits, within its bounds.
TEST(TextMeasure, BestFit) {
    UiTestScene s;
    Text* text = s.rect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60})->gameObject().addComponent<Text>();
    text->wrap = false;
    text->bestFit = true;
    text->minSize = 10;
    text->maxSize = 50;
    UiRect rect = text->rectTransform()->rect();
    text->setText("+300");
    int shortSize = text->layout(rect).fontSize;
    text->setText("+3000000");
    Text::Layout layout = text->layout(rect);
    EXPECT_LT(layout.fontSize, shortSize);
    EXPECT_LE(layout.size.x, 200.5f);
    text->fontSize = layout.fontSize + 1;
    text->bestFit = false;
    EXPECT_GT(text->layout(rect).size.x, 200.0f);  // one size larger no longer fits
    text->bestFit = true;
    text->setText("a text far too long to fit into so small a box at any allowed size");
    EXPECT_EQ(text->layout(rect).fontSize, 10);
}
