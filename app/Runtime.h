#pragma once
// One run of the game: owns the World and the engine's systems, opens the trace, loads the first
// scene and drives the frame loop on a fixed clock (headless) or the wall clock (window).

#include <atomic>
#include <memory>

#include "app/AppOptions.h"
#include "app/ScenarioScript.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace app {

class Runtime {
public:
    /// `script` (already checked) runs from the first frame when given.
    explicit Runtime(AppOptions options, std::optional<ScenarioScript> script = std::nullopt);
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

    engine::World& world() { return *m_world; }
    const AppOptions& options() const { return m_options; }

    /// Set from a signal handler: the loop stops after the current frame (exit 0).
    static void requestStopFromSignal();

private:
    AppOptions m_options;
    std::unique_ptr<engine::Clock> m_clock;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::System> m_scenario;
    std::optional<int> m_exitCode;
};

}  // namespace app
