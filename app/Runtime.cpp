/*
 * Builds one run of the game from its options, drives it frame by frame and yields the process
 * exit code. The constructor stacks the parts in dependency order: trace, store, clock, host,
 * device, display, interface, sound, then the optional drivers, and loads the first scene last, so
 * all of them are in place for it. run() then repeats runFrame() and checkRunLimits() until a
 * limit, a signal or an exit request ends the loop. Errors do not throw from here: requestExit()
 * stores a code, which run() looks at before the first frame and after each one.
 */
#include "app/Runtime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "app/AnalyticsStandIns.h"
#include "app/AutoPlayer.h"
#include "app/DevMenu.h"
#include "app/InputPointerDriver.h"
#include "app/InputRecorder.h"
#include "app/OpenOnStart.h"
#include "app/RemoteConfigStandIn.h"
#include "app/ScenarioRunner.h"
#include "app/TypeRegistration.h"
#include "app/Version.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameStatics.h"
#include "game/profile/Game.h"
#include "services/adnetworks/AdNetworks.h"

namespace app {
namespace {

// The Runtime built last, borrowed and not owned; null before the first is built.
Runtime* s_current = nullptr;
// Atomic because a signal can arrive at any point of a frame; run() polls it between frames.
std::atomic<bool> s_signalStop{false};

// Folds the upper half of the tick count into the lower before cutting to 32 bits, so both halves
// affect the seed: upper 2 and lower 5 give 2 ^ 5 = 7.
std::uint32_t clockSeed() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

}  // namespace

Runtime::Runtime(AppOptions options, std::optional<ScenarioScript> script, std::optional<InputRecording> recording)
    : m_options(std::move(options)), m_recording(std::move(recording)) {
    // Set before anything else is built, so that current() already answers for code that runs
    // during the rest of this constructor.
    s_current = this;
    registerAllTypes();

    // Checked at start already; a file that became unwritable since still ends the run with 2.
    if (!m_options.traceFile.empty() && !engine::Trace::open(m_options.traceFile.string())) requestExit(2);

    std::error_code ec;
    std::filesystem::create_directories(m_options.dataDir, ec);
    // Only logged: the store is still opened and the run goes on.
    if (ec) engine::Log::error("cannot create the data folder " + m_options.dataDir.string() + ": " + ec.message());

    // The store first: everything after it may read the player's values.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::open(
        m_options.dataDir, m_options.throwawayData ? engine::PreferenceStore::Durability::Throwaway
                                                   : engine::PreferenceStore::Durability::Durable);

    if (m_recording) {
        // A replay repeats the recorded run: its seed and its frame times.
        m_options.seed = m_recording->seed;
        // The recording can switch these on but not off: --dev given with a recording made without
        // it still brings the menu.
        m_options.dev = m_options.dev || m_recording->dev;
        m_options.devRewarded = m_options.devRewarded || m_recording->devRewarded;
        // The clock keeps a reference to the recording, so m_recording must neither be reset nor
        // replaced while the clock is in use.
        m_clock = std::make_unique<ReplayClock>(*m_recording);
    } else if (m_options.headless) {
        m_clock = std::make_unique<engine::FixedClock>(m_options.frameTime);
    } else {
        m_clock = std::make_unique<engine::RealClock>();
    }
    engine::WorldOptions worldOptions;
    worldOptions.assetRoot = m_options.assetsDir;
    worldOptions.seed = m_options.seed ? *m_options.seed : clockSeed();
    // True for a replay as well, since the recorded seed was copied into the options above.
    worldOptions.seedGiven = m_options.seed.has_value();
    m_host = std::make_unique<engine::Host>(worldOptions, std::move(store));
    // Adds the device that the ad networks and the display setup below dereference without a
    // check.
    startEngineServices();
    engine::World& world = m_host->world();
    m_analytics = std::make_unique<AnalyticsStandIns>(world, m_options);
    m_remoteConfig = std::make_unique<RemoteConfigStandIn>(world, m_options);
    engine::Device& device = *m_host->device();
    m_adNetworks = std::make_unique<services::AdNetworks>(
        world,
        m_options.adsSandboxFile.empty() ? services::AdSandboxProfile{}
                                         : services::AdSandboxProfile::load(m_options.adsSandboxFile),
        worldOptions.seed, device.isAndroid() || device.isIos(), !m_options.headless);
    // Setup goes on after a failure because startDisplay() leaves a null renderer and an input
    // behind, which the next steps need. run() then returns before any frame.
    if (!startDisplay()) requestExit(1);
    startInterfaceAndSound();

    engine::Log::info(std::string("twofold ") + kVersion + (m_options.headless ? " headless" : " window") + ", seed " +
                      std::to_string(worldOptions.seed));
    startScenarioAndRecording(std::move(script));
    if (!world.scenes().load(m_options.scene)) engine::Log::error("the run goes on without a first scene");
}

void Runtime::startEngineServices() {
    engine::Device& device = m_host->addDevice(m_options.device);
    // A width of 0 or less means the device options name no screen, so the simulated device takes
    // the window's size. A headless run settles its size in startDisplay() instead.
    if (m_options.device.screenWidth <= 0 && !m_options.headless) {
        device.setScreenSize(m_options.windowWidth, m_options.windowHeight);
    }
    m_host->addPhysics();
    m_host->addTweens();
    m_host->addCameraRig();
}

void Runtime::startScenarioAndRecording(std::optional<ScenarioScript> script) {
    engine::World& world = m_host->world();
    engine::Input& in = input();
    // Needs the interface, renderer and input, hence the call after startInterfaceAndSound(). The
    // scenario only borrows this pointer, so the driver has to outlive it.
    m_pointer = std::make_unique<InputPointerDriver>(in, *m_host->ui(), renderer(), m_host->window() != nullptr);
    if (script) {
        m_scenario = std::make_unique<ScenarioRunner>(world, std::move(*script), m_pointer.get(),
                                                      [this](int code) { requestExit(code); });
    }
    if (m_recording) m_replayer = std::make_unique<InputReplayer>(world, in, *m_recording);
    if (m_options.autoplay) {
        // Without a given seed the bot uses 1, while the world's seed comes from the clock.
        m_bot = std::make_unique<AutoPlayer>(world, in, m_options.botSkill, m_options.seed.value_or(1));
    }
    if (!m_options.recordFile.empty()) {
        // Takes the seed from the world and not from the options, so a seed drawn from the clock
        // is recorded too and the replay can repeat the run.
        m_recorder =
            std::make_unique<InputRecorder>(world, in, m_options.recordFile, world.random().seed(), m_options.frameTime,
                                            m_options.headless, m_options.dev, m_options.devRewarded);
        if (!m_recorder->isOpen()) requestExit(2);
    }
    // Either flag builds the object, but only the last argument lets the menu open; --dev-rewarded
    // alone just switches the placements on.
    if (m_options.dev || m_options.devRewarded) {
        m_devMenu =
            std::make_unique<DevMenu>(world, in, renderer(), m_adNetworks.get(), m_options.devRewarded, m_options.dev);
    }
    if (!m_options.openScreen.empty()) {
        m_openOnStart =
            std::make_unique<OpenOnStart>(world, m_options.openScreen, [this](int code) { requestExit(code); });
    }
}

Runtime::~Runtime() {
    // The objects go first, while every system and stand-in their last hooks use is still there
    // (the ad manager hands its ads back to the SDKs, the analytics object sends its last
    // events); the members then go in the reverse order of their declaration.
    m_host->shutdownObjects();
    // The game's process-wide state as at process start, for a next run in the same process.
    GGame::GameStatics::Reset();
    // With two Runtimes alive, the older one's end must not clear the pointer to the newer.
    if (s_current == this) s_current = nullptr;
}

Runtime::TraceClose::~TraceClose() { engine::Trace::close(); }

Runtime* Runtime::current() { return s_current; }

void Runtime::requestExit(int code) {
    // The first request wins, and 0 counts as one: a display failure's 1 stays 1 even if a later
    // caller asks for 0.
    if (!m_exitCode) m_exitCode = code;
}

// Does nothing but set the flag: no logging, allocation or access to a Runtime, which a signal
// handler could not do reliably. The frame in progress finishes first.
void Runtime::requestStopFromSignal() { s_signalStop = true; }

bool Runtime::startDisplay() {
    if (m_options.headless) {
        glm::ivec2 size(m_options.device.screenWidth, m_options.device.screenHeight);
        // One missing dimension discards both, so a device width is never paired with the window's
        // height.
        if (size.x <= 0 || size.y <= 0) size = {m_options.windowWidth, m_options.windowHeight};
        m_host->addNullRenderer(size);
        m_host->addInput(false);
    } else {
        engine::WindowOptions w;
        w.width = m_options.windowWidth;
        w.height = m_options.windowHeight;
        if (!m_host->openWindow(w)) {
            engine::Log::error("no window could be opened; run with --headless where there is no display");
            m_host->addNullRenderer();
            m_host->addInput(false);
            return false;
        }
        m_host->addInput(true).addEventHook([this](const SDL_Event& e) { onWindowEvent(e); });
    }
    renderer().setShowFps(m_options.showFps);
    return true;
}

void Runtime::startInterfaceAndSound() {
    engine::UiSystem& ui = m_host->addInterface();  // after the input: it takes the input's presses
    // Uses the renderer's pixels, which can outnumber the window's units on a high-density
    // display.
    ui.setScreenSize(glm::vec2(renderer().pixelSize()));
    const engine::Device& device = *m_host->device();
    if (auto insets = engine::UiSystem::parseSafeArea(m_options.safeArea)) {
        ui.setSafeAreaInsets(*insets);
    } else if (glm::vec2(device.screenWidth(), device.screenHeight()) == ui.screenSize()) {
        // The simulated phone's own notch (--platform ios on a tall screen).
        const engine::ScreenRect& a = device.safeArea();
        // Turns origin and size into two corners: x 0, y 34, width 390, height 763 becomes (0, 34)
        // to (390, 797). Applied only when the interface has exactly the device's size, as the
        // rectangle is in that screen's pixels.
        ui.setSafeArea({{a.x, a.y}, {a.x + a.width, a.y + a.height}});
    }
    // Headless runs never open a sound device; a window without one runs silent (one log line).
    std::unique_ptr<engine::AudioOutput> output;
    if (m_options.headless || !m_host->window()) {
        output = std::make_unique<engine::NullAudioOutput>();
    } else {
        output = engine::AudioSystem::openWindowOutput();
    }
    m_host->addAudio(std::move(output));
}

void Runtime::onWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        // Takes effect once the current frame is over, and does not replace a code already
        // requested.
        requestExit(0);
    } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
        // The window exists here, because the hook is added only after it opened. Skipping key
        // repeats keeps a held F11 from flipping back and forth.
        m_host->window()->toggleFullscreen();
    } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F12) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        renderer().requestScreenshot(m_options.dataDir / (std::string("screenshot-") + stamp + ".png"));
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        world().setAppPaused(true);
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED && world().appPaused()) {
        // SDL also sends this event when a maximized window returns to normal size, so only a
        // paused app is resumed.
        world().setAppPaused(false);
    }
}

void Runtime::runFrame() {
    // Asked exactly once per frame: each call moves a replay on to its next recorded time. The
    // recorder must get the value before the world runs, since it writes the line at frame end.
    double seconds = m_clock->nextFrameSeconds();
    if (m_recorder) m_recorder->noteFrameSeconds(seconds);
    // --screenshot keeps the last frame of the run.
    if (!m_options.screenshotFile.empty() && m_options.frames && world().time().frameCount() + 1 == *m_options.frames) {
        // The count covers finished frames: with --frames 100 the request is made at 99, just
        // before the last frame is drawn.
        renderer().requestScreenshot(m_options.screenshotFile);
    }
    world().runFrame(seconds, m_clock->lastWallSeconds());
}

// The level is tested first, so a run that reaches it in the same frame as it passes the time
// limit ends with 0 and not 3.
void Runtime::checkRunLimits() {
    // Both are looked at after the whole frame, so that frame's own work (its analytics) is done.
    if (m_options.untilLevel && GGame::Game::User().LevelNum() >= *m_options.untilLevel) {
        engine::Log::info("reached level " + std::to_string(*m_options.untilLevel));
        requestExit(0);
    } else if (m_options.maxGameSeconds && world().time().gameTime() > *m_options.maxGameSeconds) {
        engine::Log::error("game time passed " + engine::TraceRecord::formatNumber(*m_options.maxGameSeconds) + " s");
        requestExit(3);
    }
}

// Frames per second, where 0 means no pacing. A given --fps wins, even 0; a refresh rate the
// window cannot tell becomes 60.
int Runtime::frameRateCap() const {
    if (!m_host->window()) return 0;
    if (m_options.fps) return *m_options.fps;
    const int refresh = m_host->window()->refreshRate();
    return refresh > 0 ? refresh : 60;
}

int Runtime::run() {
    if (m_exitCode) return *m_exitCode;  // the display did not start
    const auto wallStart = std::chrono::steady_clock::now();
    // Without vsync (a virtual display, some drivers) a window would otherwise draw as fast as
    // the machine allows and burn its cores; a frame that comes late starts the pace afresh.
    const int cap = frameRateCap();
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(cap > 0 ? 1.0 / cap : 0.0));
    auto nextFrame = std::chrono::steady_clock::now();
    if (m_host->window())
        engine::Log::info(cap > 0 ? "frame rate capped at " + std::to_string(cap) : "frame rate not capped");
    for (;;) {
        // Tested before the frame, so exactly the asked number runs, and a limit of 0 runs none.
        if (m_options.frames && world().time().frameCount() >= *m_options.frames) break;
        // A replay without --frames ends with the recording's last frame.
        if (!m_options.frames && m_recording &&
            world().time().frameCount() >= static_cast<std::int64_t>(m_recording->frameSeconds.size()))
            break;
        if (s_signalStop) break;
        runFrame();
        checkRunLimits();
        if (m_exitCode) break;
        if (cap > 0) {
            // Advances from the previous deadline and not from now, so small oversleeps do not add
            // up. At 60 per second the deadlines lie about 16.7 ms apart.
            nextFrame += period;
            const auto now = std::chrono::steady_clock::now();
            if (nextFrame > now) {
                std::this_thread::sleep_until(nextFrame);
            } else {
                // Drops the lost time: after a 100 ms hitch the next frames keep their normal
                // spacing instead of rushing to catch up.
                nextFrame = now;
            }
        }
    }
    engine::Log::info("stopped after " + std::to_string(world().time().frameCount()) + " frames");
    if (m_options.autoplay) {
        // Wall time stays out of the log and trace, which must not change from run to run.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("game time %.1f s in %.2f s of wall-clock time: %.0f game seconds per wall-clock second\n",
                    world().time().gameTime(), wall, wall > 0 ? world().time().gameTime() / wall : 0.0);
    }
    // A frame limit, the recording's end or a signal leaves no code, which counts as success.
    return m_exitCode.value_or(0);
}

}  // namespace app
