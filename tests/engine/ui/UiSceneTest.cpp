// The test canvas scene from the repository's assets, built from its template: every kind of
// element read from template fields, laid out, and driven by taps.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

TEST(UiScene, TheTestCanvasLoadsFromItsTemplate) {
    engine::registerRenderTypes();
    engine::registerUiTypes();
    testing_support::LogCapture log;
    testing_support::SceneTestContext ctx(TWOFOLD_TEST_ASSETS, 1.0 / 60.0);
    engine::UiSystem ui(ctx.world());
    ui.setScreenSize({540, 960});
    ASSERT_TRUE(ctx.world().scenes().load("UiTest"));
    ctx.frames(2);
    EXPECT_EQ(log.errors(), 0);

    engine::GameObject* fill = ctx.world().find("Canvas/Safe/ProgressBack/Fill");
    ASSERT_NE(fill, nullptr);
    auto* image = fill->getComponent<engine::Image>();
    EXPECT_EQ(image->type, engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    auto* level = ctx.world().find("Canvas/Safe/LevelText")->getComponent<engine::Text>();
    EXPECT_EQ(level->text, "LEVEL 12");
    EXPECT_EQ(level->effect, engine::Text::Effect::Outline);
    auto* icon = ctx.world().find("Canvas/Safe/Buttons/BtnSettings/Icon")->getComponent<engine::Image>();
    ASSERT_TRUE(icon->texture());  // the committed icon picture
    EXPECT_EQ(icon->texture()->width(), 128);

    // A tap on the next-level button clicks it; the locked one takes the tap but does not click.
    auto* next = ctx.world().find("Canvas/Safe/NextButton")->getComponent<engine::Button>();
    auto* locked = ctx.world().find("Canvas/Safe/LockedButton")->getComponent<engine::Button>();
    int clicks = 0;
    next->onClick.addListener(nullptr, [&] { ++clicks; });
    locked->onClick.addListener(nullptr, [&] { ++clicks; });
    std::string why;
    auto at = ui.findTappable("NextButton", why);
    ASSERT_TRUE(at) << why;
    EXPECT_NEAR(at->x, 270.0f, 0.5f);
    ui.pointerDown(0, *at);
    ui.pointerUp(0, *at);
    EXPECT_EQ(clicks, 1);
    auto lockedAt = ui.screenCenterOf(locked->gameObject());
    ui.pointerDown(0, *lockedAt);
    ui.pointerUp(0, *lockedAt);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(locked->isInteractable());

    // Elsewhere the full-screen touch surface takes the finger.
    EXPECT_EQ(ui.raycast({270, 200}), ctx.world().find("Canvas/TouchPad"));
}
