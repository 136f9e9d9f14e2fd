#pragma once
// A scenario (--script FILE): one JSON object per line, each one step of a scripted run.
//
//   {"wait_frames":N} {"wait_seconds":S} {"wait_real":S}
//   {"wait_for":{"kind":"state","state":"Gaming"},"timeout":S}
//   {"tap":"GameScreen/BtnReset"} {"drag":{"dx":px,"dy":px,"seconds":S,"from":[x,y]}}
//   {"press":[x,y]} {"release":true}
//   {"set_pref":{"key":"Coins","int":5}} {"set_pref":{"key":"Name","string":"x"}}
//   {"time_scale":X} {"pause_app":true} {"screenshot":"file.png"} {"exit":0}
//   {"open":"PausedScreen"}  (a screen by name, as a control bound to it opens it: ScreenOpeners)
//   {"key":"F1"}             (a key press, as the window would give it)
//
// Blank lines and lines starting with "#" or "//" are skipped. The whole file is checked before
// the run starts; an unknown step or a malformed line is an error naming its line.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace app {

struct ScenarioStep {
    enum class Kind {
        WaitFrames,
        WaitSeconds,
        WaitReal,
        WaitFor,
        Tap,
        Drag,
        Press,
        Release,
        SetPref,
        TimeScale,
        PauseApp,
        Screenshot,
        Exit,
        Open,
        Key
    };
    Kind kind = Kind::WaitFrames;
    int line = 0;      // line number in the file, from 1
    std::string text;  // the line as written, for messages

    double number = 0.0;  // frames, seconds, time scale, exit code
    std::string name;     // tap path, pref key, screenshot file, screen name, key name
    // wait_for: the fields a trace record must have, as JSON text of an object
    std::string match;
    std::optional<double> timeout;  // game seconds
    // drag / press
    glm::vec2 delta{0.0f};
    std::optional<glm::vec2> from;
    // set_pref
    bool prefIsInt = true;
    int prefInt = 0;
    std::string prefString;
    bool flag = false;  // pause_app
};

struct ScenarioScript {
    std::vector<ScenarioStep> steps;
};

/// The parsed script, or the first error ("line 3: unknown step \"jump\"").
std::variant<ScenarioScript, std::string> parseScenario(const std::string& text);
std::variant<ScenarioScript, std::string> loadScenario(const std::filesystem::path& file);

}  // namespace app
