#include "game/gameplay/PooledItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Particles still flying when the item is handed back would show again, where they were, when
// it is next spawned. A walk of its own: gathering the effects in a list would allocate.
void clearParticles(engine::GameObject& object) {
    object.eachComponent<engine::ParticleSystem>([](engine::ParticleSystem& ps) {
        ps.stop(true);
        return true;
    });
    for (engine::Transform* child : object.transform().children())
        clearParticles(child->gameObject());
}

}  // namespace

void PooledItem::onEnable() { IsDespawned = false; }

void PooledItem::OnParticlesStopped() { Despawn(); }

void PooledItem::Despawn() {
    engine::ObjectPool& pool = world().pool();
    const bool wasOut = pool.isSpawned(gameObject());
    if (!pool.despawn(&gameObject()) && !pool.owns(gameObject())) gameObject().setActive(false);  // no pool made it
    // After the hand-back: the stop notice this may raise finds the item back already.
    if (wasOut) clearParticles(gameObject());
    IsDespawned = true;
}

void PooledItem::Bind(engine::TypeRegistry& registry) {
    registry.component<PooledItem>("PooledItem")
        .field("DespawnWhenOutCamera", &PooledItem::DespawnWhenOutCamera)
        .field("IsDespawned", &PooledItem::IsDespawned)
        .operation("Despawn", &PooledItem::Despawn)
        .operation("OnParticlesStopped", &PooledItem::OnParticlesStopped);
}
