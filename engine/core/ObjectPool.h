#pragma once
// Scene objects kept for reuse, one pool per template. spawn() hands out an idle instance of the
// template (instantiating one only when none is idle), placed and switched on; despawn() switches
// it off and parks it under the pool's own object, which survives scene loads. After a warm-up in
// which every template has made as many instances as are out at once, spawning and despawning
// allocate nothing.
//
//   GameObject* fx = world.pool().spawn("Fx/Merge", ballPosition, glm::quat(1, 0, 0, 0), level);
//   ...
//   world.pool().despawn(fx);   // its template's pool has it back
//
// A pooled object that someone destroys is simply forgotten by its pool.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectRef.h"

namespace engine {

class GameObject;
class World;

class ObjectPool {
public:
    explicit ObjectPool(World& world);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Spawning and despawning
    /// An instance of `templatePath`, active, at the world position and rotation given, as a child
    /// of `parent` (a root of the active scene when null). Null, with the template loader's log
    /// line, when the template cannot be made.
    GameObject* spawn(std::string_view templatePath, const glm::vec3& position, const glm::quat& rotation,
                      GameObject* parent = nullptr);
    /// Switches a spawned object off and gives it back to its template's pool at once. False,
    /// with a log line, for an object no pool made; false without one for an object already back.
    bool despawn(GameObject* object);
    /// Makes idle instances until `templatePath` has `count` of them (made ones count too).
    void prewarm(std::string_view templatePath, int count);

    // Figures
    /// The pool made this object (spawned or idle).
    bool owns(const GameObject& object) const;
    /// The pool made this object and it is out (spawned, not yet back).
    bool isSpawned(const GameObject& object) const;
    /// Idle instances of the template.
    int idleCount(std::string_view templatePath) const;
    /// Live instances of the template the pool has made, out or idle.
    int madeCount(std::string_view templatePath) const;
    /// Live instances made by every pool.
    int totalCount() const;

    /// Destroys the idle instances (at the end of the frame); spawned ones stay out.
    void clearIdle();

private:
    struct Pool {
        std::string path;
        std::vector<ObjectRef> idle;
    };
    struct Member {
        int pool = 0;
        bool out = false;
        ObjectRef object;
    };

    Pool* find(std::string_view templatePath);
    const Pool* find(std::string_view templatePath) const;
    Pool& poolOf(std::string_view templatePath);
    GameObject* park();
    GameObject* make(Pool& pool, int poolIndex);
    /// Forgets the members whose objects are gone.
    void forgetDead();
    int countMade(int poolIndex) const;

    World& m_world;
    ObjectRef m_park;  // the inactive object idle instances wait under
    std::vector<Pool> m_pools;
    std::unordered_map<std::uint64_t, Member> m_members;  // by object serial
    size_t m_pruneAt = 64;                                // member count at which the dead are forgotten
};

}  // namespace engine
