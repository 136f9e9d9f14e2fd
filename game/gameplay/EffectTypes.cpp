/*
 * Binds the effect components to the shared type registry. A static flag turns repeated calls into
 * no-ops, so a type is not bound twice from here; a new effect component needs its Bind call added
 * to this list.
 */
#include "game/gameplay/EffectTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/gameplay/AlignToView.h"
#include "game/gameplay/AnimStartRandom.h"
#include "game/gameplay/AutoDestroy.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/ParticleModify.h"
#include "game/gameplay/PooledItem.h"
#include "game/gameplay/TransformBind.h"

void registerEffectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    CameraShake::Bind(registry);
    PooledItem::Bind(registry);
    AutoDestroy::Bind(registry);
    TransformBind::Bind(registry);
    AlignToView::Bind(registry);
    AnimStartRandom::Bind(registry);
    ParticleModify::Bind(registry);
}
