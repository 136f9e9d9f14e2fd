/*
 * Converts between a point and its radius and angle around a centre.
 */
#include "game/GameFramework/Polar.h"

#include <cmath>

#include <glm/geometric.hpp>

Polar::Polar(glm::vec2 centre, glm::vec2 point) : center(centre) {
    glm::vec2 d = point - centre;
    radius = glm::length(d);
    // atan2 needs no division, so a point on the centre gets angle 0.
    angle = std::atan2(d.y, d.x) * ang;
}

glm::vec2 Polar::ToVector2() const {
    return center + glm::vec2(radius * std::cos(angle * rad), radius * std::sin(angle * rad));
}

glm::vec2 Polar::ToVector2Start() const {
    return center + glm::vec2(radius * std::sin(angle * rad), radius * std::cos(angle * rad));
}
