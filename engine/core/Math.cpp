/*
 * Converts between Euler angles and quaternions in the engine's rotation order, and interpolates
 * with the fraction held to 0 to 1.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat eulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, kRight);
    glm::quat qy = glm::angleAxis(r.y, kUp);
    glm::quat qz = glm::angleAxis(r.z, kForward);
    // In a quaternion product the rightmost factor acts first, hence z, then x, then y.
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix of qy*qx*qz; solve for x from m[2][1] (row 1 of the z column, GLM is column-major).
    glm::mat3 m = glm::mat3_cast(q);
    float sinX = -m[2][1];
    // Rounding can push the value slightly past 1, for which asin would give NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // The limit is reached at about 89.2 degrees of pitch, where y and z turn about nearly the
    // same axis and can't be told apart; z then stays 0.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0.0f) d[i] += 360.0f;
        // Needed after the line above: -90 becomes 270, but a tiny negative such as -0.000001
        // rounds to exactly 360 and must become 0.
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float lerpClamped(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

glm::quat nlerpClamped(const glm::quat& a, const glm::quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation, so flipping the sign changes the path but not the end.
    glm::quat b = glm::dot(a, bIn) < 0.0f ? -bIn : bIn;  // the short way round
    glm::quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(r);
}

}  // namespace engine
