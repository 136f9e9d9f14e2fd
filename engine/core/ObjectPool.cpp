/*
 * Hands out instances of templates and takes them back, so that repeated spawns can reuse objects.
 * Each template path has a pool with a stack of idle objects, while one member table, keyed by
 * object serial, records which pool made an object and whether it is out. Spawning takes an idle
 * object or makes one, places it and switches it on; despawning switches it off and parks it under
 * an inactive home object. The handles are weak, so objects destroyed elsewhere are skipped when
 * met and their entries swept out later.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ObjectPool::ObjectPool(World& world) : m_world(world) {}

// Spawning and despawning

GameObject* ObjectPool::spawn(std::string_view templatePath, const glm::vec3& position, const glm::quat& rotation,
                              GameObject* parent) {
    Pool* pool = find(templatePath);
    if (!pool) pool = &poolOf(templatePath);
    // Members keep this index, not an address: appending a pool can move the others, but their
    // order stays the same.
    const int poolIndex = static_cast<int>(pool - m_pools.data());
    GameObject* object = nullptr;
    // Last in, first out. Handles whose object is gone or queued for destruction are dropped for
    // good, and an emptied stack leads to make().
    while (!pool->idle.empty() && !object) {
        object = pool->idle.back().get();
        pool->idle.pop_back();
        if (object && object->destroyQueued()) object = nullptr;
    }
    if (!object) object = make(*pool, poolIndex);
    if (!object) return nullptr;
    m_members[object->id().serial].out = true;
    // Off while it moves, so that its enabling hooks see it in place.
    object->setActive(false);
    object->transform().setParent(parent ? &parent->transform() : nullptr, false);
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    object->setActive(true);
    return object;
}

bool ObjectPool::despawn(GameObject* object) {
    if (!object) return false;
    auto it = m_members.find(object->id().serial);
    if (it == m_members.end()) {
        Log::warning("ObjectPool: " + object->name() + " was not made by a pool; it is left as it is");
        return false;
    }
    if (!it->second.out) return false;
    // Cleared before the disabling hooks run, so a hook that despawns the same object again gets
    // false and it is not stacked twice.
    it->second.out = false;
    object->setActive(false);
    if (GameObject* home = park()) object->transform().setParent(&home->transform(), false);
    if (!object->destroyQueued()) m_pools[static_cast<size_t>(it->second.pool)].idle.push_back(object);
    return true;
}

void ObjectPool::prewarm(std::string_view templatePath, int count) {
    Pool& pool = poolOf(templatePath);
    const int poolIndex = static_cast<int>(&pool - m_pools.data());
    // The target counts objects that are out as well as idle ones: with 3 alive, 2 of them out, a
    // count of 5 makes 2 more.
    while (countMade(poolIndex) < count) {
        GameObject* object = make(pool, poolIndex);
        if (!object) return;
        pool.idle.push_back(object);
    }
}

// Figures

bool ObjectPool::owns(const GameObject& object) const { return m_members.contains(object.id().serial); }

bool ObjectPool::isSpawned(const GameObject& object) const {
    auto it = m_members.find(object.id().serial);
    return it != m_members.end() && it->second.out;
}

int ObjectPool::idleCount(std::string_view templatePath) const {
    const Pool* pool = find(templatePath);
    if (!pool) return 0;
    return static_cast<int>(std::count_if(pool->idle.begin(), pool->idle.end(), [](const ObjectRef& r) {
        const GameObject* o = r.get();
        return o && !o->destroyQueued();
    }));
}

int ObjectPool::madeCount(std::string_view templatePath) const {
    const Pool* pool = find(templatePath);
    return pool ? countMade(static_cast<int>(pool - m_pools.data())) : 0;
}

int ObjectPool::totalCount() const {
    int total = 0;
    for (const auto& [serial, member] : m_members) {
        (void)serial;
        if (member.object.alive()) ++total;
    }
    return total;
}

// Objects that are out stay untouched; entries of the destroyed ones remain in the member table
// until forgetDead() runs.
void ObjectPool::clearIdle() {
    for (Pool& pool : m_pools) {
        for (const ObjectRef& r : pool.idle)
            m_world.destroy(r.get());
        pool.idle.clear();
    }
}

// Inside

ObjectPool::Pool* ObjectPool::find(std::string_view templatePath) {
    for (Pool& pool : m_pools) {
        if (pool.path == templatePath) return &pool;
    }
    return nullptr;
}

const ObjectPool::Pool* ObjectPool::find(std::string_view templatePath) const {
    for (const Pool& pool : m_pools) {
        if (pool.path == templatePath) return &pool;
    }
    return nullptr;
}

ObjectPool::Pool& ObjectPool::poolOf(std::string_view templatePath) {
    if (Pool* pool = find(templatePath)) return *pool;
    m_pools.push_back(Pool{std::string(templatePath), {}});
    return m_pools.back();
}

GameObject* ObjectPool::park() {
    if (GameObject* home = m_park.get()) return home;
    GameObject* home = m_world.createObject("ObjectPool");
    home->setActive(false);
    m_world.surviveSceneLoads(home);
    m_park = home;
    return home;
}

// The result is registered as not out, yet is on no idle stack: spawn() marks it out, prewarm()
// stacks it.
GameObject* ObjectPool::make(Pool& pool, int poolIndex) {
    if (m_members.size() >= m_pruneAt) forgetDead();
    GameObject* home = park();
    // Made under the inactive park: its hooks wait for the moment it is first switched on.
    GameObject* object = m_world.instantiate(pool.path, home);
    if (!object) return nullptr;
    object->setActive(false);
    m_members[object->id().serial] = Member{poolIndex, false, object};
    return object;
}

void ObjectPool::forgetDead() {
    std::erase_if(m_members, [](const auto& entry) { return !entry.second.object.alive(); });
    // The next sweep waits until the table has doubled, which spreads its cost over many makes:
    // 100 survivors give 200, 20 give the floor of 64.
    m_pruneAt = std::max<size_t>(64, m_members.size() * 2);
}

int ObjectPool::countMade(int poolIndex) const {
    int count = 0;
    for (const auto& [serial, member] : m_members) {
        (void)serial;
        if (member.pool == poolIndex && member.object.alive()) ++count;
    }
    return count;
}

}  // namespace engine
