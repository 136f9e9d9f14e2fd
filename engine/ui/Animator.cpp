/*
 * Advances the clip on each layer of an animator, writes its values to the objects and sends the
 * events the playhead passes. Every frame onUpdate hands the delta time to advance, which moves a
 * layer's time, applies the clip and then calls runEvents. States change through play, called
 * directly or by applyConditions when a parameter is set. A layer stores an index into states and
 * an unwrapped time in seconds; clipTime maps that into the clip only for sampling. Events may
 * call back into the animator, so m_playSerial tells runEvents that a play happened.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "nlohmann/json.hpp"

namespace engine {
namespace {

// Wraps loops and holds other clips at their end. With length 2, time 5 gives 1 in a loop and 2
// otherwise; a loop at exactly 2 gives 0. The length test keeps fmod from dividing by zero.
float clipTime(const AnimatorState& clip, float time) {
    if (clip.loop && clip.length > 0.0f) return std::fmod(time, clip.length);
    return std::min(time, clip.length);
}

}  // namespace

// The first state wins when names repeat. The index is written only on success, so callers preset
// it to -1; the pointer lasts only until states changes.
const AnimatorState* Animator::find(std::string_view state, int* index) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) {
            if (index) *index = static_cast<int>(i);
            return &states[i];
        }
    }
    return nullptr;
}

// Creates missing layers on demand, with no state. Growing the vector can move the layers, so a
// Layer reference must not be kept across a call that may play a state.
Animator::Layer& Animator::layer(int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= m_layers.size()) m_layers.resize(static_cast<size_t>(index) + 1);
    return m_layers[static_cast<size_t>(index)];
}

bool Animator::hasState(std::string_view state) const { return find(state) != nullptr; }

void Animator::play(std::string_view state, int layerIndex, float normalizedTime) {
    int index = -1;
    const AnimatorState* clip = find(state, &index);
    if (!clip) {
        Log::warning("animator on " + gameObject().path() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    // The layer argument only checks the caller's expectation; the state plays on its own layer
    // either way.
    if (layerIndex >= 0 && layerIndex != clip->layer) {
        Log::warning("animator on " + gameObject().path() + ": state \"" + std::string(state) + "\" is not on layer " +
                     std::to_string(layerIndex));
        return;
    }
    Layer& l = layer(clip->layer);
    l.state = index;
    // Not limited to the clip's end: 1.25 on a looping clip of 2 seconds stores 2.5 and shows the
    // values at 0.5.
    l.time = std::max(0.0f, normalizedTime) * clip->length;
    // Events at time 0 are left for the next advance. A start further in skips events at or before
    // the starting point.
    l.eventsAtTime = normalizedTime <= 0.0f;
    m_everPlayed = true;
    ++m_playSerial;
    clip->apply(gameObject(), clipTime(*clip, l.time));
}

void Animator::jump(float normalizedTime, int layerIndex) {
    Layer& l = layer(layerIndex);
    // An index without a layer has just been given an empty one, so this covers unused layers too.
    if (l.state < 0) return;
    const AnimatorState& clip = states[static_cast<size_t>(l.state)];
    l.time = std::max(0.0f, normalizedTime) * clip.length;
    l.eventsAtTime = false;
    clip.apply(gameObject(), clipTime(clip, l.time));
}

void Animator::advance(float seconds) {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        Layer& l = m_layers[i];
        if (l.state < 0 || static_cast<size_t>(l.state) >= states.size()) continue;
        const AnimatorState& clip = states[static_cast<size_t>(l.state)];
        float from = l.time;
        float to = from + seconds * clip.speed;
        if (!clip.loop) to = std::min(to, clip.length);
        bool includeFrom = l.eventsAtTime;
        // A fresh start must get through even when the step is 0, or its events at time 0 would
        // wait for the clock to move.
        if (to == from && !includeFrom) continue;  // at rest at the end of its clip
        // Stored before the events run, so that a play or jump made by an event is not overwritten
        // afterwards.
        l.time = to;
        l.eventsAtTime = false;
        clip.apply(gameObject(), clipTime(clip, to));
        runEvents(clip, from, to, includeFrom);
        // An applied value or an event may have switched the animator off; the remaining layers
        // then stay where they are.
        if (!isActiveAndEnabled()) return;
    }
}

// Runs the events in the span after from, up to and including to, so that one lying on the border
// of two steps runs once. includeFrom adds those exactly at from.
void Animator::runEvents(const AnimatorState& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty()) return;
    // The serial is shared by all layers, so a play on any of them ends this run and drops its
    // later events.
    std::uint64_t serial = m_playSerial;
    std::vector<AnimatorEvent> events = clip.events;  // an event may replace the states
    float length = clip.length;
    int firstCycle = 0, lastCycle = 0;
    // A step may cross the end of a loop, even several times. With length 2, going from 1.75 to
    // 2.25 covers cycles 0 and 1, and an event at 0.125 is met in cycle 1 at 2.125.
    if (clip.loop && length > 0.0f) {
        firstCycle = static_cast<int>(std::floor(from / length));
        lastCycle = static_cast<int>(std::floor(to / length));
    }
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimatorEvent& e : events) {
            float at = e.time + static_cast<float>(cycle) * (clip.loop ? length : 0.0f);
            bool passed = (at > from || (includeFrom && at == from)) && at <= to;
            if (!passed) continue;
            gameObject().sendMessage(e.operation);
            // An event that played another state, or switched the animator off, ends this run.
            if (serial != m_playSerial || !isActiveAndEnabled()) return;
        }
    }
}

std::string Animator::currentState(int layerIndex) const {
    if (layerIndex < 0 || static_cast<size_t>(layerIndex) >= m_layers.size()) return {};
    int s = m_layers[static_cast<size_t>(layerIndex)].state;
    return s >= 0 ? states[static_cast<size_t>(s)].name : std::string();
}

// A clip of zero length counts as finished and reports 1. A loop of 2 seconds at time 3 reports
// 1.5.
float Animator::normalizedTime(int layerIndex) const {
    if (layerIndex < 0 || static_cast<size_t>(layerIndex) >= m_layers.size()) return 0.0f;
    const Layer& l = m_layers[static_cast<size_t>(layerIndex)];
    if (l.state < 0) return 0.0f;
    float length = states[static_cast<size_t>(l.state)].length;
    return length > 0.0f ? l.time / length : 1.0f;
}

// Looks only at the layer's state and time, so a disabled animator can still report true.
bool Animator::isPlaying(std::string_view state) const {
    int index = -1;
    const AnimatorState* clip = find(state, &index);
    if (!clip || static_cast<size_t>(clip->layer) >= m_layers.size()) return false;
    const Layer& l = m_layers[static_cast<size_t>(clip->layer)];
    return l.state == index && (clip->loop || l.time < clip->length);
}

// Rechecks all conditions, not just those on this parameter, even if the value is unchanged. A
// state started by play can therefore be replaced here by one whose condition already held.
void Animator::setBool(const std::string& name, bool value) {
    parameters[name] = value;
    applyConditions();
}

bool Animator::getBool(const std::string& name) const {
    auto it = parameters.find(name);
    return it != parameters.end() && it->second;
}

// The first condition that holds decides its layer, and later ones for that layer are ignored. An
// unset parameter reads as false, so it satisfies a condition whose value is false.
void Animator::applyConditions() {
    std::vector<int> decided;  // layers a condition already chose a state for
    for (const AnimatorCondition& c : conditions) {
        if (getBool(c.parameter) != c.value) continue;
        int index = -1;
        const AnimatorState* clip = find(c.state, &index);
        if (!clip || std::find(decided.begin(), decided.end(), clip->layer) != decided.end()) continue;
        decided.push_back(clip->layer);
        // A state already on the layer is left alone, so setting a parameter again does not
        // restart its clip.
        if (layer(clip->layer).state != index) play(c.state);
    }
}

void Animator::onEnable() {
    // Only the first enabling starts anything: an animator switched off and on goes on as it was.
    if (m_everPlayed) return;
    // The default goes first so that a condition on the same layer can replace it. The hasState
    // test avoids the warning play would log.
    if (!defaultState.empty() && hasState(defaultState)) play(defaultState);
    applyConditions();
}

void Animator::onUpdate() {
    const Time& time = world().time();
    advance(unscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void readField(const FieldReader& r, AnimatorCondition& out) {
    out.parameter = r.member("parameter").string();
    out.value = r.has("value") ? r.member("value").boolean(true) : true;
    out.state = r.member("state").string();
    if (out.parameter.empty() || out.state.empty()) r.error("a condition needs a parameter and a state");
}

void Animator::checkEvents(const FieldReader& r) const {
    for (const AnimatorState& state : states) {
        for (const AnimatorEvent& e : state.events) {
            if (!TypeRegistry::instance().anyHasOperation(gameObject(), e.operation)) {
                r.error("state " + state.name + ": no component of " + gameObject().name() + " has an operation " +
                        e.operation);
            }
        }
    }
}

void Animator::Bind(TypeRegistry& registry) {
    registry.component<Animator>("Animator")
        .field("states",
               [](Animator& a, const FieldReader& r) {
                   readField(r, a.states);
                   a.checkEvents(r);
               })
        .field("defaultState", &Animator::defaultState)
        .field("conditions", &Animator::conditions)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("parameters", [](Animator& a, const FieldReader& r) {
            if (!r.isObject()) {
                r.error("expected {\"name\": true|false}");
                return;
            }
            // Written straight to the map without applying conditions; the values count from the
            // first enabling or the next setBool.
            for (const auto& [name, value] : r.json().items()) {
                a.parameters[name] = r.member(name).boolean();
            }
        });
}

}  // namespace engine
