#pragma once
// The end of every level: a row of numbered holes along the road, one per value from 2 to 2048,
// and a wall that marks the hole the player ball would reach with its current value. The goal is
// passive: the player ball moves the wall when its value changes and asks for the points it hops
// over and the hole it drops into.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/gameplay/GoalHole.h"

class Goal : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The holes in hop order: entry k is the hole of value 2^(k+1) (0 for the 2, 10 for the 2048).
    std::vector<engine::ComponentRef<GoalHole>> holes;
    /// The wall; moved along its parent's z axis.
    engine::ObjectRef wallTransform;
    /// u: distance along the wall's parent's z axis between two wall positions.
    float unitSize = 1.0f;
    /// u: from a hole's position to the landing spot in front of it.
    glm::vec3 LandPosOffset{0.0f, 5.0f, -5.0f};
    /// u: from a hole's position to the point above it from which the ball drops.
    glm::vec3 HolePosOffset{0.0f, 5.0f, 0.0f};

    /// Puts the wall at local (0, 0, unitSize × idx): idx is the hole index of the ball's value.
    void SetWallPosByIndex(int idx);
    /// World position of hole idx plus LandPosOffset.
    glm::vec3 GetLandPos(int idx) const;
    /// World position of hole idx plus HolePosOffset.
    glm::vec3 GetHolePos(int idx) const;

private:
    /// World position of hole idx; the goal's own position (logged) for a missing hole.
    glm::vec3 holePosition(int idx) const;
};
