#pragma once
// A simple keyframed animation of one object's local position, rotation and scale. Keys are
// written per channel as [time, x, y, z] (rotation as Euler degrees); values between keys are
// interpolated linearly (rotations along the shorter arc), and held before the first and after
// the last key.
//
//   {"name": "Pulse", "length": 0.5, "loop": true,
//    "scale": [[0, 1, 1, 1], [0.25, 1.2, 1.2, 1.2], [0.5, 1, 1, 1]]}

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldReader.h"

namespace engine {

class Transform;

struct AnimationKey {
    float time = 0.0f;  // seconds from the clip's start
    glm::vec3 value{0.0f};
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds; the last key's time when not given
    bool loop = false;
    std::vector<AnimationKey> position;
    std::vector<AnimationKey> rotation;  // Euler degrees
    std::vector<AnimationKey> scale;

    /// Writes the pose at `seconds` into the transform's local values (channels without keys
    /// are left alone).
    void apply(Transform& transform, float seconds) const;
};

/// {"name", "length", "loop", "position", "rotation", "scale"}
void readField(const FieldReader& r, AnimationClip& out);

}  // namespace engine
