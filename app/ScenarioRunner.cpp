/*
 * Carries out a checked scenario against the live world, one step at a time. At the start of a
 * frame it notes when the current step began, hands that step to run, and lets the returned
 * Progress decide between moving on at once, coming back next frame and ending. Trace lines arrive
 * separately through a listener into m_lines, where wait_for looks for its record. Once m_stopped
 * is set, by a failure, an exit step or the end of the script, later frames do nothing here.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/screens/ScreenOpeners.h"

namespace app {

ScenarioRunner::ScenarioRunner(engine::World& world, ScenarioScript script, PointerDriver* pointer,
                               std::function<void(int)> exit)
    : m_world(world), m_script(std::move(script)), m_pointer(pointer), m_exit(std::move(exit)) {
    m_world.addSystem(this);
    // The listener captures this, so the destructor has to clear it before the members go. It may
    // be called off the main thread, hence the lock around m_lines.
    engine::Trace::setListener([this](const engine::TraceRecord&, const std::string& line) {
        std::lock_guard lock(m_linesMutex);
        m_lines.push_back(line);
    });
}

ScenarioRunner::~ScenarioRunner() {
    m_world.removeSystem(this);
    engine::Trace::setListener({});
}

glm::vec2 ScenarioRunner::screenCentre() const {
    return m_pointer ? m_pointer->screenSize() * 0.5f : glm::vec2(270.0f, 480.0f);
}

// The exit callback returns to the caller, so m_stopped is what keeps frameStart from running
// another step. Callers still have to return Stop themselves.
void ScenarioRunner::fail(const ScenarioStep& step, const std::string& why) {
    std::string message = "scenario line " + std::to_string(step.line) + " " + step.text + ": " + why;
    engine::Log::error(message);
    std::cerr << "twofold: " << message << "\n";
    m_stopped = true;
    m_exit(kFailedExitCode);
}

void ScenarioRunner::frameStart() {
    while (!m_stopped && m_current < m_script.steps.size()) {
        const ScenarioStep& step = m_script.steps[m_current];
        if (!m_started) {
            m_started = true;
            m_phase = 0;
            // Waits and drags measure from these readings. A wait_frames of 3 first reached on
            // frame 10 is done on frame 13, and one of 0 passes in the same frame.
            m_startFrame = m_world.time().frameCount();
            m_startGameTime = m_world.time().gameTime();
            m_startRealTime = m_world.time().realTime();
            // A wait_for also sees what the step before it caused; every other step starts afresh.
            if (step.kind != ScenarioStep::Kind::WaitFor) {
                std::lock_guard lock(m_linesMutex);
                // Matching does not consume a line, so two wait_for steps in a row can both be
                // satisfied by the same record.
                m_lines.clear();
            }
        }
        Progress p = run(step);
        if (p == Progress::Stay) return;
        if (p == Progress::Stop) return;
        m_started = false;
        ++m_current;
    }
    // An empty script lands here on the first frame. Setting m_stopped makes this exit happen
    // once, although the frame loop may call again.
    if (!m_stopped && m_current >= m_script.steps.size()) {
        m_stopped = true;
        m_exit(0);
    }
}

// A record matches when it holds every member of the wanted object with an equal value; extra
// members are ignored. {"kind":"a"} matches {"kind":"a","n":3}, but a nested object has to be
// equal as a whole.
bool ScenarioRunner::sawRecord(const std::string& matchJson) {
    nlohmann::json want = nlohmann::json::parse(matchJson);
    std::vector<std::string> lines;
    {
        // Copying under the lock keeps the slower JSON parsing from holding up threads that write
        // trace lines.
        std::lock_guard lock(m_linesMutex);
        lines = m_lines;
    }
    for (const std::string& line : lines) {
        nlohmann::json rec = nlohmann::json::parse(line, nullptr, false);
        if (!rec.is_object()) continue;
        bool all = true;
        for (auto it = want.begin(); it != want.end() && all; ++it) {
            auto f = rec.find(it.key());
            all = f != rec.end() && *f == it.value();
        }
        if (all) return true;
    }
    return false;
}

ScenarioRunner::Progress ScenarioRunner::run(const ScenarioStep& step) {
    using K = ScenarioStep::Kind;
    const engine::Time& time = m_world.time();
    switch (step.kind) {
        case K::WaitFrames:
            return time.frameCount() - m_startFrame >= static_cast<std::int64_t>(step.number) ? Progress::Next
                                                                                              : Progress::Stay;
        case K::WaitSeconds:
            // The small allowance absorbs rounding in summed frame times: ten steps of 0.1 add up
            // to 0.9999999999999999, which still has to count as 1 second.
            return time.gameTime() - m_startGameTime + 1e-9 >= step.number ? Progress::Next : Progress::Stay;
        case K::WaitReal:
            return time.realTime() - m_startRealTime + 1e-9 >= step.number ? Progress::Next : Progress::Stay;
        case K::WaitFor:
            // The record is looked for before the timeout is tested, so one that arrives on the
            // very frame of the timeout still counts. Without a timeout the step waits on.
            if (sawRecord(step.match)) return Progress::Next;
            if (step.timeout && time.gameTime() - m_startGameTime >= *step.timeout) {
                fail(step, "timed out after " + engine::TraceRecord::formatNumber(*step.timeout) +
                               " s waiting for a record " + step.match);
                return Progress::Stop;
            }
            return Progress::Stay;
        case K::Tap: {
            if (!m_pointer) {
                fail(step, "no pointer input in this run");
                return Progress::Stop;
            }
            if (m_phase == 0) {
                // The result holds either a position or the reason why the control cannot be
                // tapped. The position is kept, so the release goes where the press went even if
                // the control has moved since.
                auto where = m_pointer->findTappable(step.name);
                if (const std::string* why = std::get_if<std::string>(&where)) {
                    fail(step, *why);
                    return Progress::Stop;
                }
                m_pressAt = std::get<glm::vec2>(where);
                m_pointer->press(m_pressAt);
                m_phase = 1;
                return Progress::Stay;
            }
            m_pointer->release(m_pressAt);  // the next frame, as a finger lifts
            return Progress::Next;
        }
        case K::Drag: {
            if (!m_pointer) {
                fail(step, "no pointer input in this run");
                return Progress::Stop;
            }
            glm::vec2 from = step.from.value_or(screenCentre());
            if (m_phase == 0) {
                m_pointer->press(from);
                m_phase = 1;
                return Progress::Stay;
            }
            double elapsed = time.realTime() - m_startRealTime;
            // The share of the way covered, capped at 1: with 0.2 seconds and a delta of 100, 0.05
            // seconds in gives 0.25 and a move of 25. A duration of 0 skips the division and goes
            // the whole way at once.
            float f = step.number <= 0.0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / step.number));
            glm::vec2 at = from + step.delta * f;
            if (m_phase == 1) {
                m_pointer->move(at);
                // The release gets a frame of its own after the move that reaches the end, so even
                // a drag of 0 seconds takes three frames: press, move, release.
                if (f >= 1.0f) m_phase = 2;
                return Progress::Stay;
            }
            m_pointer->release(from + step.delta);
            return Progress::Next;
        }
        case K::Press:
            if (!m_pointer) {
                fail(step, "no pointer input in this run");
                return Progress::Stop;
            }
            // The step ends at once and later steps go on in the same frame, so holding the finger
            // down takes a wait before the release. The parser guarantees that from is set here.
            m_fingerDown = true;
            m_fingerAt = *step.from;
            m_pointer->press(m_fingerAt);
            return Progress::Next;
        case K::Release:
            // A release with no finger down passes without doing anything.
            if (m_pointer && m_fingerDown) m_pointer->release(m_fingerAt);
            m_fingerDown = false;
            return Progress::Next;
        case K::SetPref: {
            engine::PreferenceStore* store = engine::PreferenceStore::instance();
            if (!store) {
                fail(step, "no preference store in this run");
                return Progress::Stop;
            }
            if (step.prefIsInt) {
                store->setInt(step.name, step.prefInt);
            } else {
                store->setString(step.name, step.prefString);
            }
            return Progress::Next;
        }
        case K::TimeScale:
            m_world.time().setTimeScale(static_cast<float>(step.number));
            return Progress::Next;
        case K::PauseApp:
            m_world.setAppPaused(step.flag);
            return Progress::Next;
        case K::Screenshot: {
            std::string why = "no window in this run";
            // Unlike the other steps that need a pointer, a missing screenshot only warns and the
            // scenario goes on. Without a pointer the call is skipped and the text set above is
            // the reason logged.
            if (!m_pointer || !m_pointer->screenshot(step.name, why))
                engine::Log::warning("screenshot skipped: " + why);
            return Progress::Next;
        }
        case K::Open:
            // An empty text means the screen was opened; otherwise it is the reason for the
            // failure.
            if (std::string why = ScreenOpeners::open(m_world, step.name); !why.empty()) {
                fail(step, why);
                return Progress::Stop;
            }
            return Progress::Next;
        case K::Key:
            if (!m_pointer) {
                fail(step, "no key input in this run");
                return Progress::Stop;
            }
            m_pointer->key(step.name);
            return Progress::Next;
        case K::Exit:
            // Stopping first keeps the steps after an exit from running, and keeps frameStart from
            // following this code with its own exit 0.
            m_stopped = true;
            m_exit(static_cast<int>(step.number));
            return Progress::Stop;
    }
    return Progress::Next;
}

}  // namespace app
