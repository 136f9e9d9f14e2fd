#pragma once
// Conventions of the engine's space: x right, y up, z forward (the road runs along +z).
// Euler angles are in degrees and apply z first, then x, then y (roll, pitch, yaw), so that
// a rotation's yaw is its turn about the world's up axis.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

/// Rotation from Euler angles in degrees (z, then x, then y).
glm::quat eulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation; inverse of eulerToQuat.
glm::vec3 quatToEuler(const glm::quat& q);
/// Rotation of `degrees` about `axis` (any length but zero).
glm::quat angleAxis(float degrees, const glm::vec3& axis);

/// Linear interpolation with t clamped to [0, 1].
float lerpClamped(float a, float b, float t);
glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t);
/// Normalised linear interpolation of quaternions, t clamped to [0, 1].
glm::quat nlerpClamped(const glm::quat& a, const glm::quat& b, float t);

}  // namespace engine
