#include "app/InputReplayer.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace app {

std::variant<InputRecording, std::string> loadRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    InputRecording rec;
    std::string line;
    int number = 0;
    bool head = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        auto bad = [&](const std::string& why) { return "line " + std::to_string(number) + ": " + why; };
        if (!j.is_object()) return bad("not a JSON object");
        if (!head) {
            if (!j.contains("record") || !j["seed"].is_number_unsigned() || !j["frame_time"].is_number()) {
                return bad("not the head of a recording");
            }
            rec.seed = j["seed"].get<std::uint32_t>();
            rec.frameTime = j["frame_time"].get<double>();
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
        if (frame != static_cast<std::int64_t>(rec.frameSeconds.size()) + 1) return bad("frames out of order");
        rec.frameSeconds.push_back(j["dt"].get<double>());
        if (auto ev = j.find("events"); ev != j.end()) {
            if (!ev->is_array()) return bad("\"events\" must be a list");
            for (const auto& e : *ev) {
                engine::Input::FingerEvent f;
                std::string kind = e.value("kind", std::string());
                if (kind == "press") {
                    f.kind = engine::Input::FingerEvent::Kind::Press;
                } else if (kind == "move") {
                    f.kind = engine::Input::FingerEvent::Kind::Move;
                } else if (kind == "release") {
                    f.kind = engine::Input::FingerEvent::Kind::Release;
                } else {
                    return bad("unknown event kind \"" + kind + "\"");
                }
                if (!e.value("x", nlohmann::json()).is_number() || !e.value("y", nlohmann::json()).is_number()) {
                    return bad("an event needs \"x\" and \"y\"");
                }
                f.id = e.value("id", 0);
                f.position = {e["x"].get<float>(), e["y"].get<float>()};
                f.isMouse = e.value("mouse", false);
                rec.events[frame].push_back(f);
            }
        }
        if (auto keys = j.find("keys"); keys != j.end()) {
            if (!keys->is_array()) return bad("\"keys\" must be a list");
            for (const auto& k : *keys) {
                if (!k.is_string() || !engine::Input::isKeyName(k.get<std::string>())) {
                    return bad("\"keys\" holds a name that is no key");
                }
                rec.keys[frame].push_back(k.get<std::string>());
            }
        }
    }
    if (!head) return "empty recording";
    return rec;
}

double ReplayClock::nextFrameSeconds() {
    if (m_next < m_recording.frameSeconds.size()) return m_recording.frameSeconds[m_next++];
    return m_recording.frameTime;
}

InputReplayer::InputReplayer(engine::World& world, engine::Input& input, const InputRecording& recording)
    : m_world(world), m_input(input), m_recording(recording) {
    m_world.addSystem(this);
}

InputReplayer::~InputReplayer() { m_world.removeSystem(this); }

void InputReplayer::frameStart() {
    if (auto keys = m_recording.keys.find(m_world.time().frameCount()); keys != m_recording.keys.end()) {
        for (const std::string& k : keys->second)
            m_input.feedKey(k);
    }
    auto it = m_recording.events.find(m_world.time().frameCount());
    if (it == m_recording.events.end()) return;
    for (const auto& e : it->second)
        m_input.feed(e);
}

}  // namespace app
