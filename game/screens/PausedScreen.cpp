/*
 * Ties the stopped clock to this component's lifetime: a tap only destroys the object, and the
 * destroy hook restores the time scale.
 */
#include "game/screens/PausedScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void PausedScreen::onStart() { world().time().setTimeScale(0.0f); }

void PausedScreen::onDestroy() {
    UISingletonScreen<PausedScreen>::onDestroy();
    // Sets exactly 1, not the scale found at start.
    world().time().setTimeScale(1.0f);
}

void PausedScreen::onPointerClick(const engine::PointerEvent& /*event*/) { world().destroy(&gameObject()); }

void PausedScreen::Bind(engine::TypeRegistry& registry) { registry.component<PausedScreen>("PausedScreen"); }
