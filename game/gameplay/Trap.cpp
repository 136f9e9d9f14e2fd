/*
 * Registers a marker component that has no fields and no behaviour.
 */
#include "game/gameplay/Trap.h"

#include "engine/core/TypeRegistry.h"

void Trap::Bind(engine::TypeRegistry& registry) { registry.component<Trap>("Trap"); }
