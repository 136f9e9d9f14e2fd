// Draws the committed test scene (sky, road, water, the game's number balls, particles) through
// the real GL renderer on SDL's offscreen driver and checks the picture: the same code path as the
// window.

#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "game/gameplay/NumberBallAtlas.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramRunner.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};  // ABGR8888 in memory is R, G, B, A
}

TEST(RenderScene, TheTestSceneDrawsSkyRoadWaterAndBalls) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* assets = TWOFOLD_TEST_ASSETS;  // the repository's assets/, from the build
    engine::registerRenderTypes();
    NumberBallAtlas::registerGenerators();
    engine::WorldOptions options;
    options.assetRoot = assets;
    engine::World world(options);
    testing_support::LogCapture log;
    ASSERT_TRUE(world.scenes().load("RenderTest"));

    engine::WindowOptions w;
    w.vsync = false;
    auto window = engine::Window::open(w);
    ASSERT_TRUE(window) << "no GL window on the offscreen driver";
    {
        engine::GlRenderer renderer(world, *window);
        ASSERT_TRUE(renderer.ready());
        for (int i = 0; i < 20; ++i)
            world.runFrame(1.0 / 60.0);
        fs::path file = fs::temp_directory_path() / ("twofold-render-" + std::to_string(::getpid()) + ".png");
        renderer.requestScreenshot(file);
        world.runFrame(1.0 / 60.0);
        EXPECT_EQ(renderer.screenshotsSaved(), 1);
        EXPECT_EQ(log.errors(), 0);

        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(shot->w, 540);
        ASSERT_EQ(shot->h, 960);

        // Not blank: a finished picture has thousands of colours.
        std::set<int> colours;
        for (int y = 0; y < shot->h; y += 2) {
            for (int x = 0; x < shot->w; x += 2) {
                Rgb c = pixel(shot, x, y);
                colours.insert((c.r << 16) | (c.g << 8) | c.b);
            }
        }
        EXPECT_GT(colours.size(), 2000u);
        // The sky at the top: a clear blue.
        Rgb sky = pixel(shot, 270, 10);
        EXPECT_GT(sky.b, 180);
        EXPECT_GT(sky.b, sky.r + 40);
        // The road at the centre: light and nearly grey, unlike the water beside it.
        Rgb road = pixel(shot, 270, 480);
        EXPECT_GT(road.r, 170);
        EXPECT_GT(road.g, 170);
        EXPECT_LT(road.b - road.r, 50);
        Rgb water = pixel(shot, 20, 700);
        EXPECT_GT(water.b, water.r + 60);
        // A number ball: the yellow "2" at the front.
        Rgb ball = pixel(shot, 262, 558);
        EXPECT_GT(ball.r, 150);
        EXPECT_GT(ball.g, 120);
        EXPECT_LT(ball.b, 110);
        SDL_FreeSurface(shot);
        fs::remove(file);
    }
}

// The program itself in a window of a chosen size, ending with a screenshot of its last frame.
TEST(RenderScene, TheProgramOpensItsWindowAndSavesTheLastFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::path dir = fs::temp_directory_path() / ("twofold-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    auto r = testing_support::runTwofold("--window 270x480 --scene RenderTest --frames 5 --show-fps --screenshot " +
                                         shot.string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 270);
    EXPECT_EQ(loaded->h, 480);
    SDL_FreeSurface(loaded);

    auto bad = testing_support::runTwofold("--window 270by480");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--window: expected WxH"), std::string::npos) << bad.output;
    fs::remove_all(dir);
}

}  // namespace
