/*
 * Registers the guide pop-up type, which has no template fields or operations.
 */
#include "game/screens/GuideScreen.h"

#include "engine/core/TypeRegistry.h"

void GuideScreen::Bind(engine::TypeRegistry& registry) { registry.component<GuideScreen>("GuideScreen"); }
