/*
 * Binds the two types on the first call; a static flag turns each later call into a no-op.
 */
#include "game/gameplay/GamePlayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/TouchPad.h"

void registerGamePlayTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    GamePlay::Bind(registry);
    TouchPad::Bind(registry);
}
