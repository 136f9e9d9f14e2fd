#pragma once
// Runs a scenario step by step from the first frame, as part of the frame loop (it acts before
// input is read, so a press it makes is seen in the same frame). A step that waits keeps the
// runner on it; the others run at once, in order, in the same frame. When the last step is done
// the run ends with exit 0. A wait_for that times out, a tap on a control that is missing,
// inactive or not tappable, or an open of a screen that cannot open now (its scene or template missing, no
// screen manager) ends the run with exit 4 and a message naming the step's line.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/PointerDriver.h"
#include "app/ScenarioScript.h"
#include "engine/core/System.h"

namespace engine {
class World;
}

namespace app {

class ScenarioRunner final : public engine::System {
public:
    static constexpr int kFailedExitCode = 4;

    /// `exit` ends the run (at the end of the frame) with an exit code. Registers itself with
    /// `world` for the frame phases until it is destroyed.
    ScenarioRunner(engine::World& world, ScenarioScript script, PointerDriver* pointer, std::function<void(int)> exit);
    ~ScenarioRunner() override;

    void frameStart() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::Scenario; }

    /// Index of the step being run (steps().size() once done).
    size_t current() const { return m_current; }
    bool done() const { return m_current >= m_script.steps.size(); }

private:
    enum class Progress { Next, Stay, Stop };
    Progress run(const ScenarioStep& step);
    void fail(const ScenarioStep& step, const std::string& why);
    bool sawRecord(const std::string& matchJson);
    glm::vec2 screenCentre() const;

    engine::World& m_world;
    ScenarioScript m_script;
    PointerDriver* m_pointer;
    std::function<void(int)> m_exit;
    size_t m_current = 0;
    bool m_stopped = false;

    // State of the step in progress
    bool m_started = false;
    std::int64_t m_startFrame = 0;
    double m_startGameTime = 0.0;
    double m_startRealTime = 0.0;
    int m_phase = 0;
    glm::vec2 m_pressAt{0.0f};
    bool m_fingerDown = false;
    glm::vec2 m_fingerAt{0.0f};

    // Trace lines since the previous step ended (the trace listener may run on any thread)
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

}  // namespace app
