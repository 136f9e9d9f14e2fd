/*
 * Makes the type known by name, with no fields or operations.
 */
#include "game/screens/ReviveScreen.h"

#include "engine/core/TypeRegistry.h"

void ReviveScreen::Bind(engine::TypeRegistry& registry) { registry.component<ReviveScreen>("ReviveScreen"); }
