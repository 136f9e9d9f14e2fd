/*
 * Binds the hole's number and its two collider references under the field names that level
 * templates use.
 */
#include "game/gameplay/GoalHole.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

void GoalHole::Bind(engine::TypeRegistry& registry) {
    registry.component<GoalHole>("GoalHole")
        .field("number", &GoalHole::number)
        .field("bottomCollider", &GoalHole::bottomCollider)
        .field("triggerCollider", &GoalHole::triggerCollider);
}
