/*
 * Binds the material type and then the five gameplay types, once per process however often it is
 * called.
 */
#include "game/gameplay/GameplayDataTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "game/gameplay/Env.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelTable_LevelDatas.h"
#include "game/gameplay/Player.h"

void registerGameplayDataTypes() {
    static bool done = false;
    if (done) return;
    // Set before the binding starts, so a call made during it returns instead of registering
    // again.
    done = true;
    engine::registerMaterialType();
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    GameConfig::Bind(registry);
    LevelTable_LevelDatas::Bind(registry);
    Level::Bind(registry);
    Player::Bind(registry);
    Env::Bind(registry);
}
