/*
 * Starts a routine that sleeps for `delay` seconds and then destroys the owning object, so nothing
 * has to be polled per frame.
 */
#include "game/gameplay/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void AutoDestroy::onStart() { startRoutine(DestroyLater()); }

engine::Routine AutoDestroy::DestroyLater() {
    co_await engine::waitSeconds(delay);
    world().destroy(&gameObject());
}

void AutoDestroy::Bind(engine::TypeRegistry& registry) {
    registry.component<AutoDestroy>("AutoDestroy").field("delay", &AutoDestroy::delay);
}
