/*
 * Binds AnimationEvent and then AutoDesactive to the one shared TypeRegistry, which the instance()
 * call hands out.
 */
#include "game/GameFramework/ObjectHelperTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/GameFramework/AnimationEvent.h"
#include "game/GameFramework/AutoDesactive.h"

void registerObjectHelperTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    AnimationEvent::Bind(registry);
    AutoDesactive::Bind(registry);
}
