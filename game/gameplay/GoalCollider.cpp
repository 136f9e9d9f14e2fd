/*
 * Exposes the hole index to level templates as the field "index".
 */
#include "game/gameplay/GoalCollider.h"

#include "engine/core/TypeRegistry.h"

void GoalCollider::Bind(engine::TypeRegistry& registry) {
    registry.component<GoalCollider>("GoalCollider").field("index", &GoalCollider::index);
}
