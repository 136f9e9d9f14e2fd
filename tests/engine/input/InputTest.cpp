// Fingers from fed events and from SDL's mouse and touch events, as the game and the UI see them.

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "tests/support/SceneTestContext.h"

namespace {

using Kind = engine::Input::FingerEvent::Kind;

// Runs finger input along two routes and reads the outcome a frame later. Fixture gets an Input
// made with false and hands it ready-made events through feed(), while the last test gets one made
// with true and pushes events into SDL's queue. On both routes frames(1) runs before fingers(),
// liftedFingers() or a listener's findings are checked, so the events between two frames act as
// one batch. feed() sets the event's last field for id 0, which makes that finger the mouse.
struct Fixture {
    testing_support::SceneTestContext ctx;
    engine::Input& input = ctx.host().addInput(false);
    void feed(Kind kind, glm::vec2 at, int id = 0) { input.feed({kind, id, at, id == 0}); }
};

TEST(Input, AFingerKeepsItsStartPreviousAndCurrentPositionsAndIsReportedOnceWhenLifted) {
    Fixture f;
    int ups = 0;
    f.input.addFingerUpListener([&](const engine::Finger& finger) {
        ++ups;
        EXPECT_EQ(finger.startPosition, glm::vec2(100, 200));
        EXPECT_EQ(finger.position, glm::vec2(160, 190));
    });
    f.feed(Kind::Press, {100, 200});
    f.ctx.frames(1);
    ASSERT_EQ(f.input.fingers().size(), 1u);
    engine::Finger finger = f.input.fingers()[0];
    EXPECT_TRUE(finger.isMouse);
    EXPECT_EQ(finger.startPosition, glm::vec2(100, 200));
    EXPECT_EQ(finger.screenDelta(), glm::vec2(0, 0));

    f.feed(Kind::Move, {120, 200});
    f.feed(Kind::Move, {130, 195});  // several moves in one frame add up
    f.ctx.frames(1);
    finger = *f.input.finger(0);
    // previousPosition is where the finger stood at the last frame, not at the last move, so the
    // delta is (130 - 100, 195 - 200) = (30, -5) and not the (10, -5) of the second move.
    EXPECT_EQ(finger.previousPosition, glm::vec2(100, 200));
    EXPECT_EQ(finger.position, glm::vec2(130, 195));
    EXPECT_EQ(finger.screenDelta(), glm::vec2(30, -5));

    f.ctx.frames(1);  // held still: no movement since the previous frame
    EXPECT_EQ(f.input.finger(0)->screenDelta(), glm::vec2(0, 0));
    // The frame of the press leaves the age at 0; the two frames since add 1/60 s each.
    EXPECT_NEAR(f.input.finger(0)->age, 2.0f / 60.0f, 1e-4f);

    // The move and the release share a frame, so the finger leaves fingers() in that frame and its
    // last position must still reach both the listener and liftedFingers().
    f.feed(Kind::Move, {160, 190});
    f.feed(Kind::Release, {160, 190});
    f.ctx.frames(1);
    EXPECT_TRUE(f.input.fingers().empty());
    ASSERT_EQ(f.input.liftedFingers().size(), 1u);
    EXPECT_EQ(f.input.liftedFingers()[0].startPosition, glm::vec2(100, 200));
    EXPECT_EQ(f.input.liftedFingers()[0].position, glm::vec2(160, 190));
    EXPECT_EQ(ups, 1);
    f.ctx.frames(1);
    EXPECT_TRUE(f.input.liftedFingers().empty());
}

TEST(Input, TheUserInterfaceGetsPressDragReleaseAndClaimsFingersOnItsControls) {
    Fixture f;
    std::vector<engine::PointerEvent> seen;
    // The return value is the claim: true for the press at y 900, false for the one at y 300.
    f.input.addPointerHandler([&](const engine::PointerEvent& e) {
        seen.push_back(e);
        return e.position.y > 800.0f;  // a button along the top of the screen
    });
    f.feed(Kind::Press, {50, 900}, 1);  // on the button
    f.feed(Kind::Press, {300, 300}, 2);
    f.feed(Kind::Move, {310, 280}, 2);
    f.feed(Kind::Release, {310, 280}, 2);
    f.feed(Kind::Move, {60, 900}, 7);  // a finger that never went down: nothing
    f.ctx.frames(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, engine::PointerEvent::Kind::Press);
    EXPECT_EQ(seen[0].pointerId, 1);
    EXPECT_EQ(seen[2].kind, engine::PointerEvent::Kind::Drag);
    EXPECT_EQ(seen[2].delta, glm::vec2(10, -20));
    EXPECT_EQ(seen[3].kind, engine::PointerEvent::Kind::Release);
    EXPECT_EQ(seen[3].pressPosition, glm::vec2(300, 300));
    ASSERT_EQ(f.input.fingers().size(), 1u);
    EXPECT_TRUE(f.input.fingers()[0].startedOverUi);
    EXPECT_TRUE(f.input.fingers(true).empty());  // leaving out fingers that began on the UI
}

TEST(Input, FingerMovementProjectedAtACameraDepth) {
    Fixture f;
    auto* cam = f.ctx.world().createObject("Camera")->addComponent<engine::Camera>();
    cam->setPixelSize(500, 1000);
    cam->fieldOfView = 90.0f;  // at depth d the screen is 2d high and d wide
    f.feed(Kind::Press, {250, 500});
    f.ctx.frames(1);
    f.feed(Kind::Move, {300, 500});
    f.ctx.frames(1);
    const engine::Finger& finger = *f.input.finger(0);
    glm::vec3 d = engine::Input::worldDelta(finger, *cam, 10.0f);
    // At depth 10 the view is 10 wide, so 50 of 500 pixels make 1 unit.
    EXPECT_NEAR(d.x, 50.0f / 500.0f * 10.0f, 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d.z, 0.0f, 1e-5f);
    // Twice as far away, the same finger movement covers twice the distance; a camera looking
    // down at the road from behind still turns a sideways drag into a sideways move.
    cam->transform().setPosition({0, 5, -7});
    // A pitch about x leaves the camera's right axis along world x, so the drag still has no y or
    // z part.
    cam->transform().setEulerAngles({30, 0, 0});
    glm::vec3 near = engine::Input::worldDelta(finger, *cam, 5.0f);
    glm::vec3 far = engine::Input::worldDelta(finger, *cam, 10.0f);
    EXPECT_NEAR(far.x, 2.0f * near.x, 1e-4f);
    EXPECT_GT(near.x, 0.0f);
    EXPECT_NEAR(near.y, 0.0f, 1e-5f);
    EXPECT_NEAR(near.z, 0.0f, 1e-5f);
}

// SDL's own events, as a window delivers them (pushed, since the offscreen driver has no devices).
TEST(Input, MouseLeftButtonAndTouchesBecomeFingersAndAHoveringMouseDoesNot) {
    // The last argument 0 keeps a driver already set in the environment. It has to come before the
    // window opens, when SDL picks its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.width = 300;
    options.height = 400;
    options.vsync = false;
    auto window = engine::Window::open(options);
    ASSERT_TRUE(window);
    testing_support::SceneTestContext ctx;
    engine::Input& input = ctx.host().addInput(true);
    const Uint32 id = SDL_GetWindowID(window->handle());
    // Drops what opening the window queued, so the counts below come from the pushed events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // Motion and button events use different members of the SDL_Event union, so the lambda fills
    // the one that fits the type. SDL_PushEvent copies the event, so a local is enough.
    auto mouse = [&](Uint32 type, int x, int y, Uint8 button, Uint32 state) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = state;
        } else {
            e.button.windowID = id;
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        SDL_PushEvent(&e);
    };
    int keys = 0;
    input.addEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) ++keys;
    });

    mouse(SDL_MOUSEMOTION, 10, 10, 0, 0);                      // hovering
    mouse(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_BUTTON_RIGHT, 0);  // not the left button
    ctx.frames(1);
    EXPECT_TRUE(input.fingers().empty());

    mouse(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_BUTTON_LEFT, 0);
    mouse(SDL_MOUSEMOTION, 80, 90, 0, SDL_BUTTON_LMASK);
    ctx.frames(1);
    ASSERT_EQ(input.fingers().size(), 1u);
    // SDL counts y from the top of the 400 pixel window: 400 - 100 = 300 at the press, 400 - 90 =
    // 310 after the move.
    EXPECT_EQ(input.fingers()[0].startPosition, glm::vec2(50, 300));  // y from the bottom
    EXPECT_EQ(input.fingers()[0].position, glm::vec2(80, 310));

    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.windowID = id;
    touch.tfinger.fingerId = 77;
    // Touch positions are fractions of the window: 0.5 × 300 = 150 across, and 0.25 from the top
    // gives 400 - 100 = 300 from the bottom.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    SDL_PushEvent(&touch);
    mouse(SDL_MOUSEBUTTONUP, 80, 90, SDL_BUTTON_LEFT, 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    ctx.frames(1);
    ASSERT_EQ(input.fingers().size(), 1u);
    EXPECT_FALSE(input.fingers()[0].isMouse);
    // Not SDL's own 77: Input hands out its own number.
    EXPECT_EQ(input.fingers()[0].id, 1);
    EXPECT_EQ(input.fingers()[0].position, glm::vec2(150, 300));
    ASSERT_EQ(input.liftedFingers().size(), 1u);
    EXPECT_TRUE(input.liftedFingers()[0].isMouse);
    EXPECT_EQ(keys, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ctx.frames(1);
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace
