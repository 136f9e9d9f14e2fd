#include "game/gameplay/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/Player.h"

void Level::FindParts() {
    Player = gameObject().getComponentInChildren<::Player>();
    // The goal is found by its registered type name, so that the level root needs nothing of
    // the goal's own code.
    Goal.reset();
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    for (engine::Component* c : gameObject().getComponentsInChildren<engine::Component>()) {
        if (registry.nameOf(*c) == "Goal") {
            Goal = engine::ComponentRef<::Goal>::fromId(c->id());
            break;
        }
    }
    if (!Player) engine::Log::warning("level " + gameObject().name() + ": no active Player");
    if (Goal.id().isNull()) engine::Log::warning("level " + gameObject().name() + ": no active Goal");
}

void Level::onCreate() { FindParts(); }
