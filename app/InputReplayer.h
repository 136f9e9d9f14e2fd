#pragma once
// --replay FILE: feeds a recording (see InputRecorder) back into the input layer at the frames it
// was made, and gives the frame loop the recorded frame times. The run ends after the recording's
// last frame, unless --frames asks for more: those go on at the recorded frame time with no input.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/System.h"
#include "engine/input/Input.h"

namespace app {

struct InputRecording {
    std::uint32_t seed = 0;
    double frameTime = 1.0 / 60.0;
    std::vector<double> frameSeconds;                                        // per frame, from frame 1
    std::map<std::int64_t, std::vector<engine::Input::FingerEvent>> events;  // by frame
    std::map<std::int64_t, std::vector<std::string>> keys;                   // key presses by frame
    bool dev = false;                                                        // the recorded run had the developer menu
    bool devRewarded = false;                                                // and the rewarded test placements
};

/// The recording, or why it cannot be used ("line 4: ...").
std::variant<InputRecording, std::string> loadRecording(const std::filesystem::path& file);
/// The same from the recording's text.
std::variant<InputRecording, std::string> parseRecording(std::string_view text);

/// The recorded frame times, then the recorded frame time for ever.
class ReplayClock final : public engine::Clock {
public:
    explicit ReplayClock(const InputRecording& recording) : m_recording(recording) {}
    double nextFrameSeconds() override;

private:
    const InputRecording& m_recording;
    size_t m_next = 0;
};

class InputReplayer final : public engine::System {
public:
    /// The recording must outlive the replayer.
    InputReplayer(engine::World& world, engine::Input& input, const InputRecording& recording);
    ~InputReplayer() override;
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    const InputRecording& recording() const { return m_recording; }
    void frameStart() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::InputReplay; }

private:
    engine::World& m_world;
    engine::Input& m_input;
    const InputRecording& m_recording;
};

}  // namespace app
