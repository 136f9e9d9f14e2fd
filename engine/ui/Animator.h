#pragma once
// Plays named states (clips, see AnimatorState.h) on the properties of its object and its
// descendants. Each layer plays one state at a time; a state is played by name from a normalised
// time (0 = its start, 1 = its end), and the playhead can jump within it. Boolean parameters
// select states through conditions ("when page_controls is true, play Controls"). Events placed
// at clip times call a named operation on the components of the animator's object as the
// playhead passes them (an event at the end of a clip runs once the clip reaches its end).
// A disabled animator keeps its state and does not advance.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimatorState.h"

namespace engine {

class FieldReader;

/// "When `parameter` is set to `value`, play `state`" (also on the first enabling).
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    std::string state;
};

class Animator : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// The states, each a clip.
    std::vector<AnimatorState> states;
    /// Played from its start the first time the animator is enabled (empty: none).
    std::string defaultState;
    std::vector<AnimatorCondition> conditions;
    /// Advances in real time (not stopped by a time scale of 0).
    bool unscaledTime = false;

    // Playing
    /// Plays a state from `normalizedTime` on `layer` (-1: the state's own layer). An unknown state
    /// is logged and ignored. The state's values are applied at once.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    /// Moves the playhead of the layer's state to `normalizedTime` without running events on the way.
    void jump(float normalizedTime, int layer = 0);
    /// Advances every layer by `seconds` (the frame hook does this), running events passed.
    void advance(float seconds);

    // State
    /// The state playing on the layer, or empty.
    std::string currentState(int layer = 0) const;
    /// Where the layer's playhead is: 0 start, 1 end (beyond 1 for loops that went round).
    float normalizedTime(int layer = 0) const;
    /// The state is current on its layer and has not reached its end (loops never do).
    bool isPlaying(std::string_view state) const;
    bool hasState(std::string_view state) const;
    /// Logs through `r` (the template's states field) every clip event whose operation no
    /// component of this object has: a misspelt event would otherwise fail only when it plays.
    void checkEvents(const FieldReader& r) const;

    // Parameters
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// Initial values of the parameters (template field "parameters": {"name": bool}).
    std::map<std::string, bool, std::less<>> parameters;

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    struct Layer {
        int state = -1;
        float time = 0.0f;          // seconds into the state's clip
        bool eventsAtTime = false;  // events exactly at `time` still to run (a fresh start)
    };
    const AnimatorState* find(std::string_view state, int* index = nullptr) const;
    Layer& layer(int index);
    void applyConditions();
    void runEvents(const AnimatorState& clip, float from, float to, bool includeFrom);

    std::vector<Layer> m_layers;
    bool m_everPlayed = false;
    std::uint64_t m_playSerial = 0;  // counts plays, so that events notice a new state
};

void readField(const FieldReader& r, AnimatorCondition& out);

}  // namespace engine
