/*
 * Turns a hole index into a wall position or into a world point for the ball, with one shared
 * lookup behind both point queries.
 */
#include "game/gameplay/Goal.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

void Goal::SetWallPosByIndex(int idx) {
    if (engine::GameObject* wall = wallTransform.get()) {
        // Overwrites local x and y with 0 too; with unitSize 4, index 3 puts the wall at z = 12.
        wall->transform().setLocalPosition(glm::vec3(0.0f, 0.0f, unitSize * static_cast<float>(idx)));
    } else {
        engine::Log::warning("goal " + gameObject().name() + ": no wall");
    }
}

// The offset is added along world axes, whatever the hole's rotation: a hole at (0, 0, 100) gives
// (0, 5, 95) with the defaults.
glm::vec3 Goal::GetLandPos(int idx) const { return holePosition(idx) + LandPosOffset; }

glm::vec3 Goal::GetHolePos(int idx) const { return holePosition(idx) + HolePosOffset; }

glm::vec3 Goal::holePosition(int idx) const {
    if (idx >= 0 && idx < static_cast<int>(holes.size())) {
        if (GoalHole* hole = holes[static_cast<size_t>(idx)].get()) return hole->transform().position();
    }
    // A level whose goal lacks a hole is a content fault; the ball still gets somewhere sensible.
    engine::Log::error("goal " + gameObject().name() + ": no hole " + std::to_string(idx));
    // Reached for an index out of range and for an empty reference; callers still add their
    // offset.
    return transform().position();
}

void Goal::Bind(engine::TypeRegistry& registry) {
    registry.component<Goal>("Goal")
        .field("holes", &Goal::holes)
        .field("wallTransform", &Goal::wallTransform)
        .field("unitSize", &Goal::unitSize)
        .field("LandPosOffset", &Goal::LandPosOffset)
        .field("HolePosOffset", &Goal::HolePosOffset);
}
