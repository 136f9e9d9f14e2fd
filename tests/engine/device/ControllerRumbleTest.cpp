/*
 * Sends rumble requests through SDL, first with no controller and then with a virtual one whose
 * callback records the strengths it is given. The virtual pad has to be attached before
 * ControllerRumble is made.
 */
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/device/ControllerRumble.h"

namespace {

using engine::ControllerRumble;

TEST(ControllerRumble, WithNoControllerARequestDoesNothing) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // SDL is started only for this count and then given back.
    int connected = SDL_NumJoysticks();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // With a real pad connected, play could succeed and the test would fail for no fault in the
    // code.
    if (connected > 0) GTEST_SKIP() << "a joystick is connected to this machine";
    ControllerRumble rumble;
    EXPECT_FALSE(rumble.play(1.0f, 400));
    EXPECT_FALSE(rumble.play(0.5f, 15));
}

struct Received {
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

// SDL passes back the desc.userdata pointer; returning 0 reports success.
int SDLCALL onRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<Received*>(userdata)->rumbles.emplace_back(low, high);
    return 0;
}

// A virtual game controller of SDL's own stands in for one plugged in.
TEST(ControllerRumble, AConnectedControllerRumbles) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Received received;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &received;
    desc.Rumble = onRumble;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        // The inner scope ends the rumble object before the pad is detached and SDL is shut down.
        ControllerRumble rumble;
        EXPECT_TRUE(rumble.play(1.0f, 400));
        EXPECT_TRUE(rumble.play(30.0f / 255.0f, 15));
        EXPECT_FALSE(rumble.play(1.0f, 0));
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    ASSERT_GE(received.rumbles.size(), 2u);
    EXPECT_EQ(received.rumbles[0], (std::pair<Uint16, Uint16>{65535, 65535}));
    // 65535 * 30 / 255 = 7710.
    EXPECT_EQ(received.rumbles[1].first, 7710);  // 30/255 of full strength
}

}  // namespace
