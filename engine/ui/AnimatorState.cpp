/*
 * Reads animator clips from template data and writes their values at a given time onto game
 * objects. Reading goes from the state through readTrack to readValue, and sorts keys and events
 * by time because sampling and event playback rely on that order. For playback, apply finds each
 * track's object by path, samples the track and passes the result to applyValue. Nothing is cached
 * between calls, so a child may appear or vanish while a clip plays.
 */
#include "engine/ui/AnimatorState.h"

#include <algorithm>
#include <optional>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::optional<AnimatedProperty> propertyNamed(const std::string& name) {
    if (name == "position") return AnimatedProperty::Position;
    if (name == "scale") return AnimatedProperty::Scale;
    if (name == "rotation") return AnimatedProperty::Rotation;
    if (name == "alpha") return AnimatedProperty::Alpha;
    if (name == "color") return AnimatedProperty::Color;
    if (name == "active") return AnimatedProperty::Active;
    return std::nullopt;
}

// A key's value: a number or an array of up to four numbers, the rest filled as the property
// expects (scale 1 in z, opaque colour, a lone rotation turning about z).
glm::vec4 readValue(const FieldReader& r, AnimatedProperty property) {
    // These defaults survive where an array is shorter than four: scale [1.4, 1.4] becomes 1.4,
    // 1.4, 1, and a colour of three numbers stays opaque.
    glm::vec4 v(0.0f);
    if (property == AnimatedProperty::Scale) v = {1.0f, 1.0f, 1.0f, 0.0f};
    if (property == AnimatedProperty::Color) v = {1.0f, 1.0f, 1.0f, 1.0f};
    if (r.isNumber() || r.isBool()) {
        float n = r.floatNumber();
        // A single number spreads by property: scale 2 gives 2, 2, 1 and rotation 90 gives 0, 0,
        // 90. Elsewhere it fills all four, of which alpha and active use only the first.
        switch (property) {
            case AnimatedProperty::Scale:
                return {n, n, 1.0f, 0.0f};
            case AnimatedProperty::Rotation:
                return {0.0f, 0.0f, n, 0.0f};
            default:
                return {n, n, n, n};
        }
    }
    if (r.isString() && property == AnimatedProperty::Color) {
        Color c;
        readField(r, c);
        return {c.r, c.g, c.b, c.a};
    }
    if (!r.isArray()) {
        r.error("expected a number or an array of numbers");
        return v;
    }
    // Numbers after the fourth are ignored.
    for (size_t i = 0; i < std::min<size_t>(4, r.size()); ++i)
        v[static_cast<int>(i)] = r.at(i).floatNumber();
    return v;
}

void readTrack(const FieldReader& r, AnimatorTrack& out) {
    out.path = r.member("path").string();
    std::string name = r.member("property").string();
    auto property = propertyNamed(name);
    if (!property) {
        r.error("unknown animated property \"" + name + "\"");
        // The track is left without keys, which makes apply pass over it.
        return;
    }
    // Must be set before the keys are read, since readValue fills in values according to the
    // property.
    out.property = *property;
    FieldReader keys = r.member("keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        FieldReader key = keys.at(i);
        if (!key.isArray() || key.size() != 2) {
            key.error("a key is [time, value]");
            // Only the malformed key is dropped; the track keeps the others.
            continue;
        }
        out.keys.push_back({key.at(0).floatNumber(), readValue(key.at(1), out.property)});
    }
    // sample searches by time and needs this order. Being stable, it lets two keys at one time
    // form a step: between other keys, the value runs up to the first and continues from the
    // second.
    std::stable_sort(out.keys.begin(), out.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void applyValue(GameObject& object, AnimatedProperty property, const glm::vec4& v) {
    Transform& t = object.transform();
    switch (property) {
        case AnimatedProperty::Position:
            // A rectangle is moved by its anchored position and ignores z.
            if (RectTransform* rect = object.getComponent<RectTransform>()) {
                rect->setAnchoredPosition({v.x, v.y});
            } else {
                t.setLocalPosition({v.x, v.y, v.z});
            }
            return;
        case AnimatedProperty::Scale:
            t.setLocalScale({v.x, v.y, v.z});
            return;
        case AnimatedProperty::Rotation:
            t.setLocalEulerAngles({v.x, v.y, v.z});
            return;
        case AnimatedProperty::Alpha:
            // With a canvas group on the object, its graphics keep their own colour alpha; without
            // one, each graphic keeps its red, green and blue.
            if (CanvasGroup* g = object.getComponent<CanvasGroup>()) {
                g->alpha = v.x;
            } else {
                for (Graphic* graphic : object.getComponents<Graphic>())
                    graphic->setColor(graphic->color().withAlpha(v.x));
            }
            return;
        case AnimatedProperty::Color:
            for (Graphic* g : object.getComponents<Graphic>())
                g->setColor({v.x, v.y, v.z, v.w});
            return;
        case AnimatedProperty::Active:
            object.setActive(v.x >= 0.5f);
            return;
    }
}

}  // namespace

glm::vec4 AnimatorTrack::sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    // These two returns hold the end values and also guarantee a key on both sides of time for the
    // search below.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. With keys 1 at 0, 1.4 at 0.25 and 1 at 0.5, time 0.125
    // lies between the first two, f is 0.5 and the result is 1.2.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimatorKey& k) { return t < k.time; });
    auto prev = next - 1;
    // Holds the earlier key until the next is reached; blending from 0 to 1 would switch the
    // object on halfway.
    if (property == AnimatedProperty::Active) return prev->value;
    float span = next->time - prev->time;
    float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

// Tracks are written in list order, so of two that drive the same property of one object the later
// wins.
void AnimatorState::apply(GameObject& root, float time) const {
    for (const AnimatorTrack& track : tracks) {
        // An empty track samples as zeros, which would collapse a scale or hide the object if
        // written.
        if (track.keys.empty()) continue;
        GameObject* target = &root;
        if (!track.path.empty()) {
            Transform* found = root.transform().find(track.path);
            if (!found) continue;  // content without that child: nothing to move
            target = &found->gameObject();
        }
        applyValue(*target, track.property, track.sample(time));
    }
}

void readField(const FieldReader& r, AnimatorState& out) {
    // Starts from a blank state, so reading into a used one does not append to its old tracks and
    // events.
    out = AnimatorState();
    if (!r.isObject()) {
        r.error("expected a state {\"name\", \"length\", \"tracks\", ...}");
        return;
    }
    out.name = r.member("name").string();
    if (r.has("length")) out.length = r.member("length").floatNumber(1.0f);
    if (r.has("loop")) out.loop = r.member("loop").boolean();
    if (r.has("layer")) out.layer = r.member("layer").integer();
    if (r.has("speed")) out.speed = r.member("speed").floatNumber(1.0f);
    // A length of zero is allowed: a clip that does not loop then stays at time 0.
    if (out.length < 0.0f) out.length = 0.0f;
    FieldReader tracks = r.member("tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
        AnimatorTrack track;
        readTrack(tracks.at(i), track);
        out.tracks.push_back(std::move(track));
    }
    FieldReader events = r.member("events");
    for (size_t i = 0; i < events.size(); ++i) {
        FieldReader e = events.at(i);
        // The time is not checked against the length; in a clip that does not loop, an event after
        // the end never runs because the playhead stops there.
        out.events.push_back({e.member("time").floatNumber(), e.member("operation").string()});
    }
    // Events passed in one step run in list order, so this makes them run by time, with ties in
    // the order written.
    std::stable_sort(out.events.begin(), out.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

}  // namespace engine
