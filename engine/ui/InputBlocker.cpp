/*
 * Registers the input blocker under its name, without template fields.
 */
#include "engine/ui/InputBlocker.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void InputBlocker::Bind(TypeRegistry& registry) { registry.component<InputBlocker>("InputBlocker"); }

}  // namespace engine
