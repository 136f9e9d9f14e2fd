#pragma once
// One state of an animator: a clip of keyframed properties of the animator's object and its
// descendants, with a length, a loop flag and events at clip times. Clips are data in templates:
//
//   {"name": "Scale", "length": 0.5, "loop": false,
//    "tracks": [{"path": "Digit", "property": "scale",
//                "keys": [[0, 1], [0.25, [1.4, 1.4]], [0.5, 1]]}],
//    "events": [{"time": 0.5, "operation": "OnAnimEnd"}]}
//
// Properties: "position" (anchored position of a rectangle, local position otherwise), "scale",
// "rotation" (Euler degrees; a single number turns about z), "alpha" (the object's canvas group,
// else its graphics' colour alpha), "color" and "active" (on from 0.5, never blended). Values
// between keys are blended linearly; before the first key the first holds, after the last the last.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class FieldReader;
class GameObject;

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Color, Active };

struct AnimatorKey {
    float time = 0.0f;  // seconds into the clip
    glm::vec4 value{0.0f};
};

struct AnimatorTrack {
    /// The animated object: a path of names below the animator's object ("" = the object itself).
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimatorKey> keys;  // in time order

    /// The value at `time` seconds.
    glm::vec4 sample(float time) const;
};

struct AnimatorEvent {
    float time = 0.0f;      // seconds into the clip
    std::string operation;  // registered operation called on every component of the animator's object
};

class AnimatorState {
public:
    std::string name;
    /// Seconds.
    float length = 1.0f;
    bool loop = false;
    /// The animator layer the state plays on.
    int layer = 0;
    /// Playback speed factor.
    float speed = 1.0f;
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;  // in time order

    /// Writes every track's value at `time` seconds into the objects below `root`.
    void apply(GameObject& root, float time) const;
};

void readField(const FieldReader& r, AnimatorState& out);

}  // namespace engine
