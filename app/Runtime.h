#pragma once
// One run of the game: owns the engine's parts (an engine::Host: the store, the World and every
// engine system), the service stand-ins and the program's own systems, opens the trace, loads the
// first scene and drives the frame loop on a fixed clock (headless) or the wall clock (window).
//
// Teardown follows the members' declaration in reverse: the objects go first (their last hooks
// still reach every system and stand-in), then the program's systems, the stand-ins, the engine's
// parts in the Host's own order, the clock, and the trace file last.

#include <atomic>
#include <memory>

#include "app/AppOptions.h"
#include "app/InputReplayer.h"
#include "app/ScenarioScript.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"

union SDL_Event;

namespace services {
class AdNetworks;
}  // namespace services

namespace app {

class AnalyticsStandIns;
class DevMenu;
class OpenOnStart;
class RemoteConfigStandIn;
class InputPointerDriver;
class InputRecorder;

class Runtime {
public:
    /// `script` (already checked) runs from the first frame when given; `recording` is replayed
    /// (its seed and frame times replace the options').
    explicit Runtime(AppOptions options, std::optional<ScenarioScript> script = std::nullopt,
                     std::optional<InputRecording> recording = std::nullopt);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The running program's runtime, or nullptr.
    static Runtime* current();

    /// Runs frames until --frames is reached or an exit is requested; returns the exit code.
    int run();
    /// Runs exactly one frame (tests drive the runtime this way).
    void runFrame();
    /// Ends the run at the end of the current frame with this exit code.
    void requestExit(int code);
    bool exitRequested() const { return m_exitCode.has_value(); }

    engine::World& world() { return m_host->world(); }
    /// What draws the frames (a null renderer headless) and the fingers.
    engine::Renderer& renderer() { return *m_host->renderer(); }
    engine::Input& input() { return *m_host->input(); }
    /// The developer menu of a --dev run, or nullptr.
    DevMenu* devMenu() { return m_devMenu.get(); }
    const AppOptions& options() const { return m_options; }

    /// Set from a signal handler: the loop stops after the current frame (exit 0).
    static void requestStopFromSignal();

private:
    /// --until-level and --max-game-seconds, after each frame.
    void checkRunLimits();
    /// Opens the window and its renderer, or a null renderer headless; false when no window opens.
    bool startDisplay();
    /// The user interface over the renderer and the input, and the sound (silent headless).
    void startInterfaceAndSound();
    /// The player's store, the device, physics, tweens and the camera rig.
    void startEngineServices();
    /// --script, --record and --replay.
    void startScenarioAndRecording(std::optional<ScenarioScript> script);
    /// Frames a second a window is held to (0: as fast as it goes); headless runs are never held.
    int frameRateCap() const;
    /// The program's own keys and window events: F11 full screen, F12 screenshot, closing.
    void onWindowEvent(const SDL_Event& event);

    /// Closes the trace file when the run is over, after everything that may still write to it.
    struct TraceClose {
        TraceClose() = default;
        ~TraceClose();
        TraceClose(const TraceClose&) = delete;
        TraceClose& operator=(const TraceClose&) = delete;
    };

    // In construction order: each member may use those above it, for its whole life. The display,
    // the interface and the sound (in the Host) are made after the stand-ins, which they do not use.
    AppOptions m_options;
    std::optional<InputRecording> m_recording;
    std::optional<int> m_exitCode;
    TraceClose m_traceClose;
    std::unique_ptr<engine::Clock> m_clock;
    std::unique_ptr<engine::Host> m_host;
    std::unique_ptr<AnalyticsStandIns> m_analytics;
    std::unique_ptr<RemoteConfigStandIn> m_remoteConfig;
    std::unique_ptr<services::AdNetworks> m_adNetworks;
    std::unique_ptr<InputPointerDriver> m_pointer;
    std::unique_ptr<engine::System> m_scenario;
    std::unique_ptr<InputReplayer> m_replayer;
    std::unique_ptr<engine::System> m_bot;  // --autoplay
    std::unique_ptr<InputRecorder> m_recorder;
    std::unique_ptr<DevMenu> m_devMenu;          // --dev
    std::unique_ptr<OpenOnStart> m_openOnStart;  // --open
};

}  // namespace app
