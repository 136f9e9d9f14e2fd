/*
 * Gathers finger events and key presses through two input callbacks and writes them as one JSON
 * line when the frame ends. The constructor writes the head line and registers the callbacks and
 * the system once the file is open, so a recorder without a file stays idle. The two text buffers
 * hold bare array members; frameEnd puts the brackets around them. noteFrameSeconds has to be
 * called before the frame runs, as the line takes its dt from there.
 */
#include "app/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace app {
namespace {
const char* kindName(engine::Input::FingerEvent::Kind k) {
    switch (k) {
        case engine::Input::FingerEvent::Kind::Press:
            return "press";
        case engine::Input::FingerEvent::Kind::Move:
            return "move";
        case engine::Input::FingerEvent::Kind::Release:
            return "release";
    }
    // Reached only by a value outside the three kinds; the replay parser refuses unknown words, so
    // this falls back to one it accepts.
    return "move";
}
}  // namespace

InputRecorder::InputRecorder(engine::World& world, engine::Input& input, const std::filesystem::path& file,
                             std::uint32_t seed, double frameTime, bool headless, bool dev, bool devRewarded)
    : m_world(world), m_input(input) {
    m_file = std::fopen(file.string().c_str(), "wb");
    if (!m_file) {
        engine::Log::error("cannot write the recording " + file.string());
        return;
    }
    std::string head = "{\"record\":1,\"seed\":" + std::to_string(seed) +
                       ",\"frame_time\":" + engine::TraceRecord::formatNumber(frameTime) +
                       ",\"headless\":" + (headless ? "true" : "false") + (dev ? ",\"dev\":true" : "") +
                       (devRewarded ? ",\"dev_rewarded\":true" : "") + "}\n";
    std::fputs(head.c_str(), m_file);
    std::fflush(m_file);
    m_listener = m_input.addFingerEventListener([this](const engine::Input::FingerEvent& e) {
        // The comma goes before each member but the first, so the buffer fits between brackets as
        // it is.
        if (!m_events.empty()) m_events += ',';
        m_events += std::string("{\"kind\":\"") + kindName(e.kind) + "\",\"id\":" + std::to_string(e.id) +
                    ",\"x\":" + engine::TraceRecord::formatNumber(e.position.x) +
                    ",\"y\":" + engine::TraceRecord::formatNumber(e.position.y) +
                    ",\"mouse\":" + (e.isMouse ? "true" : "false") + "}";
    });
    m_keyHook = m_input.addEventHook([this](const SDL_Event& e) {
        std::string name = engine::Input::keyDownName(e);
        if (name.empty()) return;
        if (!m_keys.empty()) m_keys += ',';
        // dump() adds the quotes and escapes the name where JSON needs it.
        m_keys += nlohmann::json(name).dump();
    });
    m_world.addSystem(this);
}

InputRecorder::~InputRecorder() {
    if (!m_file) return;
    // The callbacks capture this object, so they are taken off before the file closes.
    m_world.removeSystem(this);
    m_input.removeListener(m_listener);
    m_input.removeListener(m_keyHook);
    std::fclose(m_file);
}

void InputRecorder::frameEnd() {
    if (!m_file) return;
    const engine::Time& t = m_world.time();
    // The frame time is written exactly (17 digits) so a replay's clock repeats it bit for bit.
    char dt[40];
    std::snprintf(dt, sizeof dt, "%.17g", m_frameSeconds);
    std::string line = "{\"frame\":" + std::to_string(t.frameCount()) + ",\"dt\":" + dt;
    if (!m_events.empty()) line += ",\"events\":[" + m_events + "]";
    if (!m_keys.empty()) line += ",\"keys\":[" + m_keys + "]";
    line += "}\n";
    // fputs may do no more than fill the buffer, so the flush is checked too: a full disk often
    // shows up there.
    if ((std::fputs(line.c_str(), m_file) < 0 || std::fflush(m_file) != 0) && !m_writeFailed) {
        // A full disk: the run goes on, the recording is cut short from here.
        m_writeFailed = true;
        engine::Log::error("cannot write the recording at frame " + std::to_string(t.frameCount()) +
                           "; it ends before this frame");
    }
    // Cleared even after a failed write, or this frame's input would show up in the next frame's
    // line.
    m_events.clear();
    m_keys.clear();
}

}  // namespace app
