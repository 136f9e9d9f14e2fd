// The developer menu in a real world: what opens and closes it (F1, a tap with four fingers, and
// nothing without --dev), and that its pause holds time while a step lets exactly one frame run.

#include <gtest/gtest.h>

#include "app/DevMenu.h"
#include "app/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SceneTestContext.h"

namespace {

using Kind = engine::Input::FingerEvent::Kind;

struct Fixture {
    explicit Fixture(bool withMenu) : menu(ctx.world(), input, renderer, nullptr, false, withMenu) {
        ctx.world().addSystem(&input);
        ctx.world().addSystem(&renderer);
        input.addPointerHandler([this](const engine::PointerEvent& e) { return ui.handlePointer(e); });
    }
    ~Fixture() {
        ctx.world().shutdown();
        ctx.world().removeSystem(&renderer);
        ctx.world().removeSystem(&input);
    }
    /// Fingers 1..n go down together, move by `slide` pixels, stay `frames` frames, come up together.
    void fingers(int n, int frames, glm::vec2 slide = {0, 0}) {
        for (int id = 1; id <= n; ++id)
            input.feed({Kind::Press, id, {100.0f + 60.0f * static_cast<float>(id), 300.0f}, false});
        ctx.frames(1);
        for (int id = 1; id <= n; ++id)
            input.feed({Kind::Move, id, glm::vec2(100.0f + 60.0f * static_cast<float>(id), 300.0f) + slide, false});
        ctx.frames(frames);
        for (int id = 1; id <= n; ++id)
            input.feed({Kind::Release, id, glm::vec2(100.0f + 60.0f * static_cast<float>(id), 300.0f) + slide, false});
        ctx.frames(2);
    }

    /// A tap on the menu's control whose path ends with `path`, as a finger: down, then up a frame later.
    void tap(const char* path) {
        std::string why;
        auto at = ui.findTappable(path, why);
        ASSERT_TRUE(at) << path << ": " << why;
        input.feed({Kind::Press, 0, *at, true});
        ctx.frames(1);
        input.feed({Kind::Release, 0, *at, true});
        ctx.frames(1);
    }
    double gameTime() { return ctx.world().time().gameTime(); }

    testing_support::SceneTestContext ctx{TWOFOLD_TEST_ASSETS, 1.0 / 60.0};
    engine::Input input{ctx.world(), false};
    engine::NullRenderer renderer{ctx.world()};
    engine::UiSystem ui{ctx.world()};
    app::DevMenu menu;
};

}  // namespace

TEST(DevMenu, F1AndAFourFingerTapOpenAndCloseItButNotAHoldASwipeOrFewerFingers) {
    app::registerAllTypes();
    Fixture f(true);
    f.input.feedKey("F1");
    f.ctx.frames(1);
    EXPECT_TRUE(f.menu.isOpen());
    f.input.feedKey("F1");
    f.ctx.frames(1);
    EXPECT_FALSE(f.menu.isOpen());

    struct Case {
        int fingers;
        int frames;
        glm::vec2 slide;
        bool toggles;
    };
    for (const Case& c : {
             Case{4, 3, {0, 0}, true},     // a tap
             Case{4, 3, {5, -5}, true},    // a tap that trembles a little
             Case{3, 3, {0, 0}, false},    // three fingers are not the gesture
             Case{4, 3, {0, 120}, false},  // a four-finger swipe
             Case{4, 90, {0, 0}, false},   // a hold of a second and a half
             Case{5, 3, {0, 0}, true},     // a fifth finger does not spoil it
         }) {
        bool before = f.menu.isOpen();
        f.fingers(c.fingers, c.frames, c.slide);
        EXPECT_EQ(f.menu.isOpen() != before, c.toggles)
            << c.fingers << " fingers, " << c.frames << " frames, slide " << c.slide.y;
    }
}

TEST(DevMenu, WithoutDevNeitherF1NorFourFingersOpenIt) {
    app::registerAllTypes();
    Fixture f(false);
    f.input.feedKey("F1");
    f.ctx.frames(1);
    EXPECT_FALSE(f.menu.isOpen());
    f.fingers(4, 3);
    EXPECT_FALSE(f.menu.isOpen());
    f.menu.toggle();
    EXPECT_FALSE(f.menu.isOpen());
}

TEST(DevMenu, ItsPauseHoldsGameTimeAStepRunsOneFrameAndSlowMotionRunsAtAQuarter) {
    app::registerAllTypes();
    Fixture f(true);
    f.input.feedKey("F1");
    f.ctx.frames(1);
    f.tap("Rows/Pause");
    double paused = f.gameTime();
    f.ctx.frames(10);
    EXPECT_EQ(f.gameTime(), paused);
    f.tap("Rows/Step");
    f.ctx.frames(10);
    EXPECT_NEAR(f.gameTime() - paused, 1.0 / 60.0, 1e-9);  // one frame, then still again

    f.tap("Rows/SlowMotion");
    EXPECT_EQ(f.ctx.world().time().timeScale(), 0.0f);  // slow motion does not end the pause
    f.tap("Rows/Pause");
    double resumed = f.gameTime();
    f.ctx.frames(60);
    EXPECT_NEAR(f.gameTime() - resumed, 0.25, 1e-6);
    f.ctx.world().time().setTimeScale(1.0f);  // as the game does at every level start
    f.ctx.frames(1);
    EXPECT_EQ(f.ctx.world().time().timeScale(), app::DevMenu::kSlowMotionScale);
}
