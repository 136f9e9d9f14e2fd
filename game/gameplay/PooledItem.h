#pragma once
// Membership of an effect object in the object pool: when the effect's particles have all died
// after it stopped, the object goes back to its template's pool by itself.
//
//   GameObject* fx = world.pool().spawn("Fx/Merge", pos, rot, level);  // IsDespawned false
//   ...the burst ends...                                                 // back, IsDespawned true

#include "engine/core/Component.h"

class PooledItem : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    bool DespawnWhenOutCamera = false;  // scene-set; changes nothing
    bool IsDespawned = false;           // back in the pool (cleared when the object is switched on)

    /// Gives the object back to the pool at once. An object that no pool made is switched off
    /// instead (with the pool's log line).
    void Despawn();

protected:
    void onEnable() override;

private:
    /// The particle effect on this object stopped and its last particle died.
    void OnParticlesStopped();
};
