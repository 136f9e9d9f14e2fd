/*
 * Turns the text of a recording into tables keyed by frame and plays them back. loadRecording
 * reads the whole file for parseRecording, which stops at the first bad line and returns the
 * reason in place of a recording. During the run ReplayClock hands out one frame time per call,
 * while InputReplayer looks up the world's frame count at each frame start and feeds what was
 * recorded for it. Both keep a reference to the recording, so it has to outlive the clock as well.
 */
#include "app/InputReplayer.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace app {
namespace {

// A frame of a recording lasts more than nothing and at most a second (the longest the loop allows).
bool frameSecondsInRange(double s) { return std::isfinite(s) && s > 0.0 && s <= 1.0; }

// Screen positions far beyond any screen are damage, not input.
constexpr int kMaxCoordinate = 1000000;
bool coordinateInRange(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

}  // namespace

std::variant<InputRecording, std::string> loadRecording(const std::filesystem::path& file) {
    std::error_code ec;
    // Some systems let a folder be opened as a stream and fail only at the read, hence the
    // separate test. If the query itself fails it yields false, and the open below decides.
    if (std::filesystem::is_directory(file, ec)) return "cannot read " + file.string() + ": it is a folder";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return "cannot read " + file.string();
    return parseRecording(text.str());
}

std::variant<InputRecording, std::string> parseRecording(std::string_view text) {
    std::istringstream in{std::string(text)};
    InputRecording rec;
    std::string line;
    int number = 0;
    bool head = false;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number in a message is the line an editor shows.
        ++number;
        if (line.empty()) continue;
        // With exceptions off, broken JSON gives a discarded value, which is no object, so it gets
        // the same message as a line holding a list or a number.
        auto j = nlohmann::json::parse(line, nullptr, false);
        auto bad = [&](const std::string& why) { return "line " + std::to_string(number) + ": " + why; };
        if (!j.is_object()) return bad("not a JSON object");
        if (!head) {
            // On a non-const object [] adds a null for a missing key, so an absent seed fails the
            // type test instead of throwing. A negative seed is parsed as a signed number and
            // fails it too.
            if (!j.contains("record") || !j["seed"].is_number_unsigned() || !j["frame_time"].is_number()) {
                return bad("not the head of a recording");
            }
            // Compared at 64 bits because the narrowing below would wrap: 4294967296 would turn
            // into seed 0.
            if (j["seed"].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
                return bad("\"seed\" must be from 0 to 4294967295");
            }
            rec.seed = j["seed"].get<std::uint32_t>();
            rec.frameTime = j["frame_time"].get<double>();
            if (!frameSecondsInRange(rec.frameTime)) return bad("\"frame_time\" must be above 0 and at most 1 s");
            // A flag that is absent or not a boolean reads as false; the recorder writes these two
            // only when they are true.
            auto flag = [&](const char* name) {
                return j.contains(name) && j[name].is_boolean() && j[name].get<bool>();
            };
            rec.dev = flag("dev");
            rec.devRewarded = flag("dev_rewarded");
            head = true;
            continue;
        }
        if (!j["frame"].is_number_integer() || !j["dt"].is_number()) return bad("a frame needs \"frame\" and \"dt\"");
        std::int64_t frame = j["frame"].get<std::int64_t>();
        // Frames must run 1, 2, 3 without a gap, since the time of frame n sits at index n - 1.
        // With two times stored, the next line has to be frame 3.
        if (frame != static_cast<std::int64_t>(rec.frameSeconds.size()) + 1) return bad("frames out of order");
        double dt = j["dt"].get<double>();
        if (!frameSecondsInRange(dt)) return bad("\"dt\" must be above 0 and at most 1 s");
        rec.frameSeconds.push_back(dt);
        if (auto ev = j.find("events"); ev != j.end()) {
            if (!ev->is_array()) return bad("\"events\" must be a list");
            for (const auto& e : *ev) {
                if (!e.is_object()) return bad("an event must be a JSON object");
                engine::Input::FingerEvent f;
                auto kindAt = e.find("kind");
                if (kindAt == e.end() || !kindAt->is_string()) return bad("an event needs a \"kind\" text");
                std::string kind = kindAt->get<std::string>();
                if (kind == "press") {
                    f.kind = engine::Input::FingerEvent::Kind::Press;
                } else if (kind == "move") {
                    f.kind = engine::Input::FingerEvent::Kind::Move;
                } else if (kind == "release") {
                    f.kind = engine::Input::FingerEvent::Kind::Release;
                } else {
                    return bad("unknown event kind \"" + kind + "\"");
                }
                // value() gives null for a missing key, so absent and non-numeric coordinates fail
                // alike. The test must come before the [] below, because e is const and [] may not
                // be used there for a key that does not exist.
                if (!e.value("x", nlohmann::json()).is_number() || !e.value("y", nlohmann::json()).is_number()) {
                    return bad("an event needs \"x\" and \"y\"");
                }
                double x = e["x"].get<double>();
                double y = e["y"].get<double>();
                // Checked as doubles, before the cast to float, which has no defined result for
                // values beyond float's range.
                if (!coordinateInRange(x) || !coordinateInRange(y)) {
                    return bad("an event's \"x\" and \"y\" must be within " + std::to_string(kMaxCoordinate) +
                               " pixels");
                }
                f.position = {static_cast<float>(x), static_cast<float>(y)};
                if (auto id = e.find("id"); id != e.end()) {
                    // The id is optional and keeps the event's default when absent. It is compared
                    // at 64 bits, so 2147483648 is refused rather than wrapped.
                    if (!id->is_number_integer() || id->get<std::int64_t>() < 0 ||
                        id->get<std::int64_t>() > std::numeric_limits<int>::max()) {
                        return bad("an event's \"id\" must be a whole number from 0");
                    }
                    f.id = id->get<int>();
                }
                if (auto mouse = e.find("mouse"); mouse != e.end()) {
                    if (!mouse->is_boolean()) return bad("an event's \"mouse\" must be true or false");
                    f.isMouse = mouse->get<bool>();
                }
                // The map entry appears with the first event, so a frame with no list or an empty
                // one has none.
                rec.events[frame].push_back(f);
            }
        }
        if (auto keys = j.find("keys"); keys != j.end()) {
            if (!keys->is_array()) return bad("\"keys\" must be a list");
            for (const auto& k : *keys) {
                // Names are tested at load, so an unknown key stops the replay before it starts
                // and not in the middle of the run.
                if (!k.is_string() || !engine::Input::isKeyName(k.get<std::string>())) {
                    return bad("\"keys\" holds a name that is no key");
                }
                rec.keys[frame].push_back(k.get<std::string>());
            }
        }
    }
    // A head with no frames after it is still accepted; this is for text that is empty or has
    // blank lines alone.
    if (!head) return "empty recording";
    return rec;
}

double ReplayClock::nextFrameSeconds() {
    // With two recorded times, the first two calls return them and move the index to 2; from the
    // third call on it stays there and the head's frame time is returned.
    if (m_next < m_recording.frameSeconds.size()) return m_recording.frameSeconds[m_next++];
    return m_recording.frameTime;
}

InputReplayer::InputReplayer(engine::World& world, engine::Input& input, const InputRecording& recording)
    : m_world(world), m_input(input), m_recording(recording) {
    m_world.addSystem(this);
}

InputReplayer::~InputReplayer() { m_world.removeSystem(this); }

void InputReplayer::frameStart() {
    // The frame count seen here must be the number the recorder wrote at the end of that same
    // frame, or input lands on the wrong frame.
    if (auto keys = m_recording.keys.find(m_world.time().frameCount()); keys != m_recording.keys.end()) {
        for (const std::string& k : keys->second)
            m_input.feedKey(k);
    }
    // Keys go in before finger events: the file keeps them in two lists, so their order within one
    // frame is not known.
    auto it = m_recording.events.find(m_world.time().frameCount());
    if (it == m_recording.events.end()) return;
    for (const auto& e : it->second)
        m_input.feed(e);
}

}  // namespace app
