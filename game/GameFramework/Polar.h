#pragma once
// A point in polar coordinates around a centre, in the plane: a radius and an angle in degrees,
// 0 along +x and growing counter-clockwise, in (−180, 180] when made from a point.
//
//   Polar p({0, 0}, glm::vec2(0, 2));   // radius 2, angle 90
//   p.ToVector2();                      // (0, 2) again
//   p.ToVector2Start();                 // (2, 0): the angle read from +y, clockwise

#include <glm/vec2.hpp>

struct Polar {
    static constexpr float rad = 0.017453292f;  // degrees to radians
    static constexpr float ang = 57.29578f;     // radians to degrees

    glm::vec2 center{0.0f};
    float radius = 0.0f;
    float angle = 0.0f;  // degrees

    Polar() = default;
    /// The polar form of `point` around `centre`.
    Polar(glm::vec2 centre, glm::vec2 point);
    /// The three values as they are.
    Polar(glm::vec2 centre, float r, float degrees) : center(centre), radius(r), angle(degrees) {}

    /// centre + radius × (cos, sin) of the angle: the inverse of the point constructor.
    glm::vec2 ToVector2() const;
    /// centre + radius × (sin, cos) of the angle: angle 0 straight up (+y), growing clockwise.
    glm::vec2 ToVector2Start() const;
};
