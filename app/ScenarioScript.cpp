/*
 * Turns scenario text, one JSON object a line, into the list of steps a runner carries out.
 * loadScenario reads the file and passes its text to parseScenario, which drops blank and comment
 * lines and parses the others; readStep then checks each object and fills in a ScenarioStep. The
 * first problem ends the work, and the caller gets a message with the line number in place of a
 * script. Types and most ranges are settled here, so the code that runs the steps relies on them
 * without checking again.
 */
#include "app/ScenarioScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/TraceRecord.h"
#include "engine/input/Input.h"
#include "game/screens/ScreenOpeners.h"

namespace app {
namespace {

using json = nlohmann::json;

std::string err(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// Limits of what a line may ask for: beyond them a number is damage, not a wish.
constexpr double kMaxSeconds = 86400.0;   // a day of game or real time
constexpr double kMaxPixels = 1000000.0;  // far beyond any screen
constexpr double kMaxTimeScale = 100.0;   // the engine's own cap

// Both ends are included. The type is tested first because get<double> throws on a value that is
// not a number.
bool inRange(const json& v, double low, double high) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d >= low && d <= high;
}

std::string range(double low, double high) {
    return engine::TraceRecord::formatNumber(low) + " to " + engine::TraceRecord::formatNumber(high);
}

// The size is tested before the elements are read, since indexing a const array past its end is
// undefined.
bool isPoint(const json& v) {
    return v.is_array() && v.size() == 2 && inRange(v[0], -kMaxPixels, kMaxPixels) &&
           inRange(v[1], -kMaxPixels, kMaxPixels);
}

// Fills `step` from one parsed line; returns an error text or "".
std::string readStep(const json& j, ScenarioStep& step) {
    if (!j.is_object() || j.empty()) return "a step must be a JSON object with one step name";
    // Members come back sorted by name: "timeout" may come before the "wait_for" it belongs to.
    std::string key = j.contains("wait_for") ? std::string("wait_for") : j.begin().key();
    if (key == "wait_for") {
        // "timeout" may stand beside wait_for
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Only wait_for may have a companion member; any other step has to stand alone in its
            // object.
            if (it.key() != "wait_for" && it.key() != "timeout") return "unknown member \"" + it.key() + "\"";
        }
    } else if (j.size() != 1) {
        return "one step per line";
    }
    // j is const, so operator[] must not be given a missing key. This key was taken from j itself;
    // the branches below call contains before they index v for the same reason.
    const json& v = j[key];
    using K = ScenarioStep::Kind;
    // Shared by the steps that take one plain number from 0 up to a limit. The tests go from
    // general to specific to give the clearest message: for wait_seconds, -1 "cannot be negative",
    // while 90000 is answered with the range. The step is touched only once the value has passed.
    auto needNumber = [&](K kind, double high) -> std::string {
        if (!v.is_number()) return "\"" + key + "\" needs a number";
        if (v.get<double>() < 0) return "\"" + key + "\" cannot be negative";
        if (!inRange(v, 0.0, high)) return "\"" + key + "\" needs a number from " + range(0.0, high);
        step.kind = kind;
        step.number = v.get<double>();
        return "";
    };
    if (key == "wait_frames") {
        // The number has to be written as an integer: 3 is accepted, 3.0 is not, because the JSON
        // library keeps it as a floating-point value.
        if (!v.is_number_integer() || v.get<long long>() < 0) return "\"wait_frames\" needs a whole number >= 0";
        step.kind = K::WaitFrames;
        step.number = static_cast<double>(v.get<long long>());
        return "";
    }
    if (key == "wait_seconds") return needNumber(K::WaitSeconds, kMaxSeconds);
    if (key == "wait_real") return needNumber(K::WaitReal, kMaxSeconds);
    if (key == "time_scale") return needNumber(K::TimeScale, kMaxTimeScale);
    if (key == "exit") {
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 255) {
            return "\"exit\" needs an exit code 0..255";
        }
        step.kind = K::Exit;
        step.number = static_cast<double>(v.get<long long>());
        return "";
    }
    if (key == "wait_for") {
        if (!v.is_object() || !v.contains("kind") || !v["kind"].is_string()) {
            return "\"wait_for\" needs an object with a \"kind\"";
        }
        step.kind = K::WaitFor;
        // The object is kept as text and parsed again when trace lines are searched. Only "kind"
        // is required; further members narrow the match.
        step.match = v.dump();
        if (j.contains("timeout")) {
            if (!inRange(j["timeout"], 0.0, kMaxSeconds))
                return "\"timeout\" needs seconds from " + range(0.0, kMaxSeconds);
            // Left out, timeout stays empty and the wait has no limit.
            step.timeout = j["timeout"].get<double>();
        }
        return "";
    }
    if (key == "tap") {
        if (!v.is_string() || v.get<std::string>().empty()) return "\"tap\" needs an object path";
        step.kind = K::Tap;
        step.name = v.get<std::string>();
        return "";
    }
    if (key == "drag") {
        if (!v.is_object() || !v.contains("dx") || !v.contains("dy") || !v["dx"].is_number() || !v["dy"].is_number()) {
            return "\"drag\" needs numbers \"dx\" and \"dy\"";
        }
        if (!inRange(v["dx"], -kMaxPixels, kMaxPixels) || !inRange(v["dy"], -kMaxPixels, kMaxPixels)) {
            return "\"dx\" and \"dy\" need pixels from " + range(-kMaxPixels, kMaxPixels);
        }
        // Rejecting unknown members turns a misspelling such as "second" into an error; otherwise
        // the drag would quietly run with the default duration.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "dx" && it.key() != "dy" && it.key() != "seconds" && it.key() != "from") {
                return "unknown member of \"drag\": \"" + it.key() + "\"";
            }
        }
        step.kind = K::Drag;
        step.delta = {v["dx"].get<float>(), v["dy"].get<float>()};
        // Default duration in seconds, used when "seconds" is absent. An explicit 0 is allowed and
        // means the whole distance in one move.
        step.number = 0.2;
        if (v.contains("seconds")) {
            if (!inRange(v["seconds"], 0.0, kMaxSeconds))
                return "\"seconds\" needs a number from " + range(0.0, kMaxSeconds);
            step.number = v["seconds"].get<double>();
        }
        // Without "from" the optional stays empty, and the runner starts the drag at the centre of
        // the screen.
        if (v.contains("from")) {
            if (!isPoint(v["from"])) return "\"from\" needs [x, y] in pixels from " + range(-kMaxPixels, kMaxPixels);
            step.from = glm::vec2(v["from"][0].get<float>(), v["from"][1].get<float>());
        }
        return "";
    }
    if (key == "press") {
        if (!isPoint(v)) return "\"press\" needs [x, y] in pixels from " + range(-kMaxPixels, kMaxPixels);
        step.kind = K::Press;
        step.from = glm::vec2(v[0].get<float>(), v[1].get<float>());
        return "";
    }
    if (key == "release") {
        // The value carries no information, but a JSON member needs one; false is refused since it
        // would read as a request not to release.
        if (!v.is_boolean() || !v.get<bool>()) return "\"release\" takes true";
        step.kind = K::Release;
        return "";
    }
    if (key == "set_pref") {
        // Exactly two members: the key and one value. Giving both "int" and "string" makes three
        // and is refused here.
        if (!v.is_object() || !v.contains("key") || !v["key"].is_string() || v.size() != 2) {
            return "\"set_pref\" needs {\"key\": ..., \"int\": N} or {\"key\": ..., \"string\": \"...\"}";
        }
        step.kind = K::SetPref;
        step.name = v["key"].get<std::string>();
        if (v.contains("int") && v["int"].is_number_integer()) {
            // Read as 64 bits first, so that 3000000000 is reported as too large and not cut down
            // to some other int.
            long long n = v["int"].get<long long>();
            if (n < INT32_MIN || n > INT32_MAX) return "\"int\" does not fit 32 bits";
            step.prefIsInt = true;
            step.prefInt = static_cast<int>(n);
        } else if (v.contains("string") && v["string"].is_string()) {
            step.prefIsInt = false;
            step.prefString = v["string"].get<std::string>();
        } else {
            // Also reached when the member exists with the wrong type, such as "int": 1.5.
            return "\"set_pref\" needs \"int\" (a whole number) or \"string\"";
        }
        return "";
    }
    if (key == "pause_app") {
        if (!v.is_boolean()) return "\"pause_app\" takes true or false";
        step.kind = K::PauseApp;
        step.flag = v.get<bool>();
        return "";
    }
    if (key == "screenshot") {
        if (!v.is_string() || v.get<std::string>().empty()) return "\"screenshot\" needs a file name";
        step.kind = K::Screenshot;
        step.name = v.get<std::string>();
        return "";
    }
    if (key == "open") {
        if (!v.is_string()) return "\"open\" needs a screen name";
        // A wrong name is caught while loading, before a single step has run. Whether the screen
        // can open at that moment is only known when the step runs.
        if (!ScreenOpeners::find(v.get<std::string>())) {
            return "unknown screen \"" + v.get<std::string>() + "\" (known: " + ScreenOpeners::namesText() + ")";
        }
        step.kind = K::Open;
        step.name = v.get<std::string>();
        return "";
    }
    if (key == "key") {
        if (!v.is_string() || !engine::Input::isKeyName(v.get<std::string>())) {
            return "\"key\" needs a key name such as \"F1\"";
        }
        step.kind = K::Key;
        step.name = v.get<std::string>();
        return "";
    }
    return "unknown step \"" + key + "\"";
}

}  // namespace

std::variant<ScenarioScript, std::string> parseScenario(const std::string& text) {
    ScenarioScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts skipped lines too, starting from 1, so the number in a message is the one an
        // editor shows.
        ++number;
        // getline removes only the newline, so a file with Windows line ends leaves a carriage
        // return on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // compare cuts the length at the end of the line, so a line of a single character can be
        // tested for "//" as well.
        if (first == std::string::npos || line[first] == '#' || line.compare(first, 2, "//") == 0) continue;
        // With the last argument false, bad input gives a discarded value instead of an exception.
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) return err(number, "not valid JSON: " + line);
        ScenarioStep step;
        // The line number and the unindented text travel with the step, so that a failure during
        // the run can still point at its source.
        step.line = number;
        step.text = line.substr(first);
        std::string problem = readStep(j, step);
        if (!problem.empty()) return err(number, problem);
        script.steps.push_back(std::move(step));
    }
    // Text with no steps in it is valid and gives an empty script, which the runner ends with exit
    // 0.
    return script;
}

std::variant<ScenarioScript, std::string> loadScenario(const std::filesystem::path& file) {
    std::error_code ec;
    // On some platforms a folder opens as a stream and fails only on reading, which would look
    // like an empty scenario. With ec the test does not throw; for a missing file it is false, and
    // the open below reports the problem.
    if (std::filesystem::is_directory(file, ec)) return "cannot read " + file.string() + ": it is a folder";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    std::stringstream ss;
    // An empty file sets the fail bit on ss, but str() still returns an empty text, so it parses
    // as a script without steps.
    ss << in.rdbuf();
    return parseScenario(ss.str());
}

}  // namespace app
