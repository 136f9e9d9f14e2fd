#pragma once
// --record FILE: every finger event of the run with its frame, every frame's real time, and the
// seed, one JSON object per line:
//
//   {"record":1,"seed":7,"frame_time":0.0166667,"headless":true}
//   {"frame":1,"dt":0.0166667}
//   {"frame":2,"dt":0.0166667,"events":[{"kind":"press","id":0,"x":270,"y":480,"mouse":true}]}
//   {"frame":3,"dt":0.0166667,"keys":["F1"]}
//
// The head also says whether the run had the developer menu ("dev":true) and the rewarded test
// placements ("dev_rewarded":true), so that the replay has them too.
//
// Replaying it (InputReplayer) feeds the same events at the same frames with the same frame
// times, so a replayed headless run repeats the recorded one.

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/System.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

class InputRecorder final : public engine::System {
public:
    /// Starts the file (logged and inactive when it cannot be written).
    InputRecorder(engine::World& world, engine::Input& input, const std::filesystem::path& file, std::uint32_t seed,
                  double frameTime, bool headless, bool dev = false, bool devRewarded = false);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// The real seconds the frame about to run covers, exactly as the clock gave them.
    void noteFrameSeconds(double seconds) { m_frameSeconds = seconds; }
    /// Writes the frame's line once the frame is over; a failed write is logged once.
    void frameEnd() override;
    /// False when the file could not be started.
    bool isOpen() const { return m_file != nullptr; }
    engine::SystemOrder order() const override { return engine::SystemOrder::InputRecording; }

private:
    engine::World& m_world;
    engine::Input& m_input;
    std::FILE* m_file = nullptr;
    bool m_writeFailed = false;  // logged once
    int m_listener = 0;
    int m_keyHook = 0;
    std::string m_keys;    // this frame's key presses as JSON strings of an array
    std::string m_events;  // this frame's events as JSON members of an array
    double m_frameSeconds = 0.0;
};

}  // namespace app
