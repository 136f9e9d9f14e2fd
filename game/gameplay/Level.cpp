/*
 * Searches the level's own hierarchy for its player and goal at creation; a missing part is logged
 * and its reference left empty.
 */
#include "game/gameplay/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/Player.h"

void Level::FindParts() {
    // The leading :: names the type, because the member of the same name hides it here.
    Player = gameObject().getComponentInChildren<::Player>();
    Goal = gameObject().getComponentInChildren<::Goal>();
    if (!Player) engine::Log::warning("level " + gameObject().name() + ": no active Player");
    if (Goal.id().isNull()) engine::Log::warning("level " + gameObject().name() + ": no active Goal");
}

void Level::onCreate() { FindParts(); }

void Level::Bind(engine::TypeRegistry& registry) { registry.component<Level>("Level"); }
