/*
 * Owns the game objects and components of a running game, calls their lifecycle hooks and drives
 * the frame. Both kinds are reached through slot tables by an index and a serial, so a handle to
 * something freed resolves to nullptr instead of to whatever took its slot. Enabled components
 * also stand in a dense live list, which the per-frame passes copy before they walk it.
 * Destruction is only queued and takes place in flushDestroyed(), near the end of runFrame() or
 * during shutdown(). Changes to the tree raise m_structureVersion, which tells the cached type
 * look-ups to rebuild. Hooks may add, move or destroy things while they run, so many loops here
 * work on ids or indexes and check state again.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateInstantiator.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// The world through which handles resolve. The constructor sets it and the destructor puts the
// previous one back, so nested worlds must end in the reverse order of their creation.
World* s_current = nullptr;

// Serials are unique across every world of the process, so a handle kept from an earlier world
// (a test's, say) can never resolve to an object of the next one.
std::uint64_t nextSerial() {
    // The increment comes first, so the first serial is 1 and 0 stays free for "no object", which
    // both resolve functions reject.
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// Runs one hook and keeps an exception from crossing the frame loop.
template <class F>
void guarded(Component& c, const char* hook, F&& f) {
    // A hook that throws still counts as run: callers set flags such as m_created or m_started
    // before they come here, so it is not tried again on the next frame.
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("exception in ") + TypeRegistry::instance().nameOf(c) + "." + hook + " of " +
                   c.gameObject().name() + ": " + e.what());
    } catch (...) {
        Log::error(std::string("unknown exception in ") + TypeRegistry::instance().nameOf(c) + "." + hook);
    }
}

}  // namespace

namespace detail {

// Handles look only in the current world; while none is running, every id resolves to nullptr.
GameObject* resolveObject(ObjectId id) { return s_current ? s_current->resolve(id) : nullptr; }
Component* resolveComponent(ObjectId id) { return s_current ? s_current->resolveComponent(id) : nullptr; }
ObjectId idOf(const GameObject* object) { return object ? object->id() : ObjectId{}; }
ObjectId idOf(const Component* component) { return component ? component->id() : ObjectId{}; }

}  // namespace detail

// m_previous reads s_current before the body overwrites it. The body makes this world current
// before it builds the scene manager and the pool, and creates a first scene so that root objects
// have somewhere to go.
World::World(const WorldOptions& options)
    : m_previous(s_current),
      m_assets(std::make_unique<AssetDatabase>(options.assetRoot)),
      m_random(options.seed),
      m_seedGiven(options.seedGiven),
      m_givenSeed(options.seed) {
    s_current = this;
    m_scenes = std::make_unique<SceneManager>(*this);
    m_pool = std::make_unique<ObjectPool>(*this);
    m_activeScene = createScene("Untitled").id;
    Trace::setMoment(0, 0.0);
}

// The hooks run by shutdown() may still resolve handles and call World::current(), so s_current is
// put back only afterwards.
World::~World() {
    shutdown();
    s_current = m_previous;
}

void World::shutdown() {
    // Everything still alive gets its disable and destroy hooks; destroy hooks that make more
    // objects get a few more passes.
    m_tearingDown = true;
    // The cap ends the loop even when destroy hooks make new objects on each pass.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<GameObject*> roots = allRoots();
        // allRoots() lists loaded scenes only, so the roots of scenes already unloaded but not yet
        // dropped are added here.
        for (const auto& scene : m_sceneList) {
            if (!scene->loaded) roots.insert(roots.end(), scene->roots.begin(), scene->roots.end());
        }
        if (roots.empty()) break;
        for (GameObject* r : roots)
            destroy(r);
        flushDestroyed();
    }
}

World& World::current() {
    assert(s_current && "no World is running");
    return *s_current;
}

World* World::currentOrNull() { return s_current; }

// ---------------------------------------------------------------- ids

namespace {
// A free slot of a slot table: a recycled one, or a new one at the end.
template <class Slot>
std::uint32_t takeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeSlots) {
    // The slot freed last is reused first. The index alone therefore doesn't identify an object:
    // if slot 5 was freed with serial 12 and reused with serial 40, an old handle {5, 12} no
    // longer matches.
    if (!freeSlots.empty()) {
        std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}
}  // namespace

// The table takes ownership. The id is written into the object before the move, since `object` is
// empty after it.
ObjectId World::allocateObject(std::unique_ptr<GameObject> object) {
    ObjectId id{takeSlot(m_objects, m_freeObjects), nextSerial()};
    object->m_id = id;
    m_objects[id.index].object = std::move(object);
    m_objects[id.index].serial = id.serial;
    ++m_objectCount;
    return id;
}

// This table only points at the component; the unique_ptr in its object's m_components owns it.
// Whoever frees a component must clear its slot as well.
ObjectId World::allocateComponent(Component* component) {
    ObjectId id{takeSlot(m_components, m_freeComponents), nextSerial()};
    m_components[id.index] = ComponentSlot{component, id.serial};
    return id;
}

// Something queued for destruction still resolves until the flush frees it.
GameObject* World::resolve(ObjectId id) const {
    if (id.serial == 0 || id.index >= m_objects.size()) return nullptr;
    const ObjectSlot& s = m_objects[id.index];
    return s.serial == id.serial ? s.object.get() : nullptr;
}

Component* World::resolveComponent(ObjectId id) const {
    if (id.serial == 0 || id.index >= m_components.size()) return nullptr;
    const ComponentSlot& s = m_components[id.index];
    return s.serial == id.serial ? s.component : nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, GameObject* parent) {
    ++m_structureVersion;
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    // The raw pointer is taken before allocateObject() moves the ownership into the table.
    GameObject* object = owned.get();
    allocateObject(std::move(owned));
    if (parent) {
        // A child takes its parent's scene and is not listed in Scene::roots; only objects without
        // a parent are.
        object->m_scene = parent->m_scene;
        object->m_transform.attachTo(parent->m_transform);
    } else {
        addRoot(*object, m_activeScene);
    }
    // A new object is active; it has no components yet, so there is nothing to run.
    object->m_everActive = object->activeInHierarchy() && m_suspendHooks == 0;
    return object;
}

// Only marks and queues, so the object stays alive and enabled until flushDestroyed(). The flag
// makes a second call do nothing. The queue holds an id because the object may be gone by its
// turn: when a child and then its parent are destroyed in one frame, the child's flush comes
// first, and in the reverse order the child's id simply no longer resolves.
void World::destroy(GameObject* object) {
    if (!object || object->m_destroyQueued) return;
    object->m_destroyQueued = true;
    m_destroyQueue.push_back(object->id());
}

void World::destroy(Component* component) {
    if (!component || component->m_destroyQueued) return;
    component->m_destroyQueued = true;
    m_destroyComponentQueue.push_back(component->id());
}

void World::surviveSceneLoads(GameObject* object) {
    if (!object) return;
    GameObject& root = object->m_transform.root()->gameObject();
    if (&root != object)
        Log::warning("only a root object can survive scene loads; keeping the root of " + object->name());
    Scene& persistent = persistentScene();
    if (root.m_scene == persistent.id) return;
    // removeRoot() finds the list through m_scene, which addRoot() overwrites for the whole tree,
    // so the removal has to come first.
    removeRoot(root);
    addRoot(root, persistent.id);
}

// ---------------------------------------------------------------- lifecycle

void World::onAttached(Component& c) {
    ++m_structureVersion;
    GameObject& o = c.gameObject();
    // On an inactive object nothing runs yet; activateTree() gives the component its onCreate when
    // the object first becomes active.
    if (m_suspendHooks > 0 || !o.activeInHierarchy()) return;
    o.m_everActive = true;
    createAndEnable(c);
}

void World::createAndEnable(Component& c) {
    if (!c.m_created) {
        // Set before the hook, so that an onCreate which switches its own object off and on
        // doesn't run itself a second time.
        c.m_created = true;
        guarded(c, "onCreate", [&] { c.onCreate(); });
    }
    // Everything is tested again because onCreate may have disabled the component or deactivated
    // the object. It may also have switched the component off and on, in which case onEnable has
    // already run and m_enabledCalled prevents a second call.
    if (c.m_enabled && !c.m_enabledCalled && !c.m_destroyed && c.gameObject().activeInHierarchy()) enableComponent(c);
}

void World::enableComponent(Component& c) {
    // The flag, the index and the list entry are complete before onEnable runs, so a hook that
    // disables its own component finds a consistent state to undo.
    c.m_enabledCalled = true;
    c.m_liveIndex = static_cast<int>(m_live.size());
    m_live.push_back(&c);
    // m_startQueued keeps a component that is switched off and on before its start from being
    // queued twice.
    if (!c.m_started && !c.m_startQueued) {
        c.m_startQueued = true;
        m_startQueue.push_back(c.id());
    }
    guarded(c, "onEnable", [&] { c.onEnable(); });
}

void World::disableComponent(Component& c) {
    // Callers need not know the state: the destroy functions call this more than once, and the
    // hook runs only if the component is live.
    if (!c.m_enabledCalled) return;
    c.m_enabledCalled = false;
    // Swap-remove keeps the list dense; the order stays deterministic.
    int i = c.m_liveIndex;
    // The last entry fills the gap. With [A, B, C, D], removing B (i = 1) gives [A, D, C] and D
    // gets index 1. When c is itself the last entry it is written over itself, which is why its
    // index is set to -1 only after these steps.
    Component* last = m_live.back();
    m_live[static_cast<size_t>(i)] = last;
    last->m_liveIndex = i;
    m_live.pop_back();
    c.m_liveIndex = -1;
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.m_enabled == enabled) return;
    c.m_enabled = enabled;
    // While hooks are suspended, or before onCreate, only the flag is stored; createAndEnable()
    // reads it later.
    if (m_suspendHooks > 0 || !c.m_created || c.m_destroyed) return;
    if (enabled && c.gameObject().activeInHierarchy()) {
        enableComponent(c);
    } else if (!enabled) {
        disableComponent(c);
    }
}

void World::activateTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    object.m_everActive = true;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        // A hook of an earlier component may have switched the object off; the remaining
        // components then stay as they are.
        if (!object.activeInHierarchy()) return;
        createAndEnable(*object.m_components[i]);
    }
    // The children's ids on a shared stack rather than a list of their own: switching a pooled
    // effect on allocates nothing once the stack has grown.
    const size_t base = m_treeWalk.size();
    // Ids are kept because a hook may destroy or move a child before its turn.
    for (Transform* t : object.m_transform.m_children)
        m_treeWalk.push_back(t->gameObject().id());
    const size_t end = m_treeWalk.size();
    // Each recursion level owns the range from base to end and reads it by index, since deeper
    // levels push onto the same vector and may reallocate it.
    for (size_t i = base; i < end; ++i) {
        GameObject* child = resolve(m_treeWalk[i]);
        // A child that a hook switched off or moved elsewhere is left out. One that a hook has
        // already activated does no harm, as createAndEnable() passes over components that are
        // enabled.
        if (child && child->m_activeSelf && child->m_transform.parent() == &object.m_transform) activateTree(*child);
    }
    m_treeWalk.resize(base);
}

void World::deactivateTree(GameObject& object) {
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        disableComponent(c);
        m_routines.stopAll(c.id());  // deactivation stops an object's sequences
    }
    const size_t base = m_treeWalk.size();
    for (Transform* t : object.m_transform.m_children)
        m_treeWalk.push_back(t->gameObject().id());
    const size_t end = m_treeWalk.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* child = resolve(m_treeWalk[i]);
        // A child with its own flag off was inactive already. The flags of the others are not
        // touched, so a later activateTree() brings back just those that were on.
        if (child && child->m_activeSelf) deactivateTree(*child);
    }
    m_treeWalk.resize(base);
}

void World::setObjectActive(GameObject& object, bool active) {
    if (object.m_activeSelf == active) return;
    ++m_structureVersion;
    // What counts is the effective state before and after. Switching on an object under an
    // inactive parent changes its own flag, but `was` and `now` are both false and no hook runs
    // until the parent becomes active.
    bool was = object.activeInHierarchy();
    object.m_activeSelf = active;
    if (m_suspendHooks > 0) return;
    bool now = object.activeInHierarchy();
    if (!was && now) activateTree(object);
    if (was && !now) deactivateTree(object);
}

void World::runStarts() {
    std::vector<ObjectId> queue;
    // Components enabled by an onStart go into the emptied queue and wait for the next call. Until
    // then forLive() skips them because m_started is false.
    queue.swap(m_startQueue);
    for (ObjectId id : queue) {
        Component* c = resolveComponent(id);
        if (!c) continue;
        // Cleared before the test below; otherwise enableComponent() would take a component
        // skipped here as still queued and it would never start.
        c->m_startQueued = false;
        if (c->m_started || !c->m_enabledCalled) continue;  // re-queued when enabled again
        c->m_started = true;
        guarded(*c, "onStart", [&] { c->onStart(); });
    }
}

void World::forLive(void (*hook)(Component&), unsigned char idleBit) {
    // Snapshot: components enabled during the pass start next time; pointers stay valid because
    // destruction waits for the end of the frame.
    m_liveSnapshot.assign(m_live.begin(), m_live.end());
    // Asked once per pass, so that the walk up the parents in isHeld() is saved while nothing is
    // held. The first hold placed during a pass therefore takes effect from the next pass.
    const bool anyHeldNow = anyHeld();
    for (Component* c : m_liveSnapshot) {
        // The flags are read at each component's turn because an earlier hook in the same pass may
        // have disabled it.
        if ((c->m_idleHooks & idleBit) || !c->m_enabledCalled || !c->m_started) continue;
        if (anyHeldNow && isHeld(c->gameObject())) continue;
        hook(*c);
    }
}

// ---------------------------------------------------------------- destruction

void World::flushDestroyed() {
    // Destroy hooks may destroy more: keep going until both queues are empty.
    while (!m_destroyQueue.empty() || !m_destroyComponentQueue.empty()) {
        std::vector<ObjectId> components;
        // Hooks add to the queues while they run, so each round works on a swapped-out batch and
        // leaves newcomers to the next.
        components.swap(m_destroyComponentQueue);
        for (ObjectId id : components) {
            if (Component* c = resolveComponent(id)) destroyComponentNow(*c);
        }
        std::vector<ObjectId> objects;
        objects.swap(m_destroyQueue);
        for (ObjectId id : objects) {
            if (GameObject* o = resolve(id)) destroyNow(*o);
        }
    }
}

void World::destroyNow(GameObject& object) {
    ++m_structureVersion;
    // Gather the tree first (parent before children), run every hook while all of it still
    // exists, then unlink and free.
    std::vector<GameObject*> tree;
    // Children are pushed in reverse so that they are popped in sibling order: for children A, B
    // the stack gets B then A, and A is visited first.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (auto it = o->m_transform.m_children.rbegin(); it != o->m_transform.m_children.rend(); ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
    // Every onDisable in the tree runs before the first onDestroy. Marking the descendants too
    // makes a later destroy() on one of them do nothing.
    for (GameObject* o : tree) {
        o->m_destroyQueued = true;
        for (auto& c : o->m_components)
            disableComponent(*c);
    }
    for (GameObject* o : tree) {
        // Walked by index, as onDestroy may add components to this very list.
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            m_routines.stopAll(c.id());
            m_delayedCalls.cancelAll(c.id());
            // A component whose onCreate never ran gets no onDestroy either; it is only marked.
            if (c.m_created && !c.m_destroyed) {
                c.m_destroyed = true;
                guarded(c, "onDestroy", [&] { c.onDestroy(); });
            }
            c.m_destroyed = true;
        }
    }
    // Components added by destroy hooks to objects of the tree die with them.
    if (object.m_transform.m_parent) {
        object.m_transform.detachFromParent();
    } else {
        removeRoot(object);
    }
    // In reverse order children are freed before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->m_components) {
            disableComponent(*c);
            // An empty slot no longer matches the serial of any handle still kept to this
            // component.
            m_components[c->id().index] = ComponentSlot{};
            m_freeComponents.push_back(c->id().index);
        }
        // The children were freed earlier in this loop, so the links to them must go before the
        // object itself does.
        o->m_transform.m_children.clear();
        o->m_transform.m_parent = nullptr;
        ObjectId id = o->id();
        m_objects[id.index].serial = 0;
        // The object dies at the end of this iteration, after its slot has been emptied and
        // returned to the free list, so the tables are in order when its destructor runs.
        std::unique_ptr<GameObject> dead = std::move(m_objects[id.index].object);
        m_freeObjects.push_back(id.index);
        --m_objectCount;
    }
}

void World::destroyComponentNow(Component& c) {
    ++m_structureVersion;
    GameObject& o = c.gameObject();
    disableComponent(c);
    m_routines.stopAll(c.id());
    m_delayedCalls.cancelAll(c.id());
    if (c.m_created && !c.m_destroyed) {
        c.m_destroyed = true;
        guarded(c, "onDestroy", [&] { c.onDestroy(); });
    }
    c.m_destroyed = true;
    // The component's own onDisable may have switched it on again above. This takes it out of
    // m_live before its memory goes, and it can't return now, since a component marked destroyed
    // is not enabled again.
    disableComponent(c);
    ObjectId id = c.id();
    m_components[id.index] = ComponentSlot{};
    m_freeComponents.push_back(id.index);
    // This frees c, so nothing may touch it afterwards.
    std::erase_if(o.m_components, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// ---------------------------------------------------------------- hierarchy

void World::addRoot(GameObject& object, std::uint32_t scene) {
    ++m_structureVersion;
    Scene* s = sceneById(scene);
    // An unknown scene id falls back on the active scene.
    if (!s) s = activeScene();
    setSceneOfTree(object, s->id);
    s->roots.push_back(&object);
}

void World::removeRoot(GameObject& object) {
    ++m_structureVersion;
    if (Scene* s = sceneById(object.m_scene)) std::erase(s->roots, &object);
}

void World::setSceneOfTree(GameObject& object, std::uint32_t scene) {
    object.m_scene = scene;
    for (Transform* c : object.m_transform.m_children)
        setSceneOfTree(c->gameObject(), scene);
}

void World::reparent(GameObject& object, GameObject* newParent) {
    ++m_structureVersion;
    // Taken before the object is unlinked, since the effective state depends on the parents.
    // newParent must not be the object or lie under it, or setSceneOfTree() would recurse around
    // the loop without end.
    bool was = object.activeInHierarchy();
    if (object.m_transform.m_parent) {
        object.m_transform.detachFromParent();
    } else {
        removeRoot(object);
    }
    if (newParent) {
        object.m_transform.attachTo(newParent->m_transform);
        setSceneOfTree(object, newParent->m_scene);
    } else {
        Scene* keep = sceneById(object.m_scene);
        // An object that becomes a root stays in its scene while that is loaded, and otherwise
        // moves to the active one.
        addRoot(object, keep && keep->loaded ? keep->id : m_activeScene);
    }
    if (m_suspendHooks > 0) return;
    bool now = object.activeInHierarchy();
    if (!was && now) activateTree(object);
    if (was && !now) deactivateTree(object);
}

int World::rootIndex(const GameObject& object) const {
    Scene* s = sceneById(object.m_scene);
    if (!s) return 0;
    auto it = std::find(s->roots.begin(), s->roots.end(), &object);
    // An object that is not a root is not in the list, and the result is then the number of roots.
    return static_cast<int>(it - s->roots.begin());
}

void World::setRootIndex(GameObject& object, int index) {
    ++m_structureVersion;
    Scene* s = sceneById(object.m_scene);
    if (!s) return;
    // The object must already be a root, because it is inserted below whether or not it was found
    // here. The index counts places among the others: with [A, B, C], moving A to 5 leaves [B, C],
    // clamps 5 to 2 and gives [B, C, A].
    std::erase(s->roots, &object);
    index = std::clamp(index, 0, static_cast<int>(s->roots.size()));
    s->roots.insert(s->roots.begin() + index, &object);
}

// ---------------------------------------------------------------- look-ups

const std::vector<Component*>& World::componentsOfType(const std::type_info& type, bool includeInactive,
                                                       bool (*cast)(Component*)) const {
    TypeLookup* found = nullptr;
    for (TypeLookup& l : m_typeLookups) {
        if (l.type == &type && l.includeInactive == includeInactive) {
            found = &l;
            break;
        }
    }
    if (!found) found = &m_typeLookups.emplace_back(TypeLookup{&type, includeInactive, 0, {}});
    TypeLookup& entry = *found;
    // One list is kept for each pair of type and includeInactive, and is refilled only after the
    // structure has changed. The caller gets the cached list itself, so a later call for the same
    // pair may rewrite it in place.
    if (entry.version == m_structureVersion) return entry.components;
    entry.components.clear();
    for (GameObject* root : allRoots()) {
        root->visit(includeInactive, [&](const GameObject& o) {
            for (const auto& c : o.m_components) {
                // Components marked destroyed stay in m_components until they are freed, so they
                // are filtered out. Those merely queued for destruction are still listed.
                if (!c->m_destroyed && cast(c.get())) entry.components.push_back(c.get());
            }
            return true;
        });
    }
    entry.version = m_structureVersion;
    return entry.components;
}

std::vector<GameObject*> World::allRoots() const {
    std::vector<GameObject*> out;
    for (const auto& s : m_sceneList) {
        if (s->loaded) out.insert(out.end(), s->roots.begin(), s->roots.end());
    }
    return out;
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // With a slash the first part must name an active root and Transform::find() follows the rest;
    // for "Panel/Button" that is a root "Panel" and then "Button". Without one, the name is looked
    // for throughout each root's tree.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* root : allRoots()) {
        if (slash != std::string_view::npos) {
            if (root->name() != first || !root->activeInHierarchy()) continue;
            Transform* t = root->transform().find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
            // Several roots may share a name, so a path that fails under one is tried under the
            // next.
            continue;
        }
        GameObject* found = nullptr;
        root->visit(false, [&](const GameObject& o) {
            if (o.name() == nameOrPath) found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* root : allRoots()) {
        root->visit(false, [&](const GameObject& o) {
            if (o.tag() == tag) out.push_back(const_cast<GameObject*>(&o));
            return true;
        });
    }
    return out;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (GameObject* root : allRoots()) {
        GameObject* found = nullptr;
        root->visit(false, [&](const GameObject& o) {
            if (o.tag() == tag) found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- templates and scenes

GameObject* World::instantiate(const TemplateRef& tpl, GameObject* parent) { return instantiate(tpl.path, parent); }

GameObject* World::instantiate(std::string_view templatePath, GameObject* parent) {
    TemplateInstantiator builder(*this);
    return builder.instantiate(templatePath, parent);
}

Scene& World::createScene(std::string name) {
    ++m_structureVersion;
    auto s = std::make_unique<Scene>();
    // Ids only count up, so the id of a dropped scene doesn't come to mean another. Each scene has
    // its own heap block, and the returned reference survives growth of the list.
    s->id = m_nextSceneId++;
    s->name = std::move(name);
    m_sceneList.push_back(std::move(s));
    return *m_sceneList.back();
}

Scene* World::sceneById(std::uint32_t id) const {
    for (const auto& s : m_sceneList) {
        if (s->id == id) return s.get();
    }
    return nullptr;
}

void World::dropUnloadedScenes() {
    // Scene records are only dropped once empty, so no object ever points at a freed scene.
    size_t dropped = std::erase_if(m_sceneList, [&](const std::unique_ptr<Scene>& s) {
        // The active scene is kept even when unloaded and empty, since new root objects are placed
        // in it.
        return !s->loaded && s->roots.empty() && s->id != m_activeScene;
    });
    if (dropped) ++m_structureVersion;
}

Scene& World::persistentScene() {
    // Looked up by id and made on first use.
    if (Scene* s = sceneById(m_persistentScene)) return *s;
    Scene& s = createScene("DontDestroyOnLoad");
    s.persistent = true;
    m_persistentScene = s.id;
    return s;
}

// ---------------------------------------------------------------- frame loop

void World::addSystem(System* system) {
    if (std::find(m_systems.begin(), m_systems.end(), system) != m_systems.end()) return;
    // The cached look-ups include misses, so an added system must clear them or a type once not
    // found would stay not found.
    m_systemLookups.clear();
    m_systems.push_back(system);
    // The stable sort keeps systems of equal order in the sequence in which they were added.
    // runFrame() walks this list directly, so it must not change during one of those loops.
    std::stable_sort(m_systems.begin(), m_systems.end(), [](System* a, System* b) { return a->order() < b->order(); });
}

void World::removeSystem(System* system) {
    std::erase(m_systems, system);
    m_systemLookups.clear();
}

System* World::systemOfType(const std::type_info& type, System* (*cast)(System*)) const {
    for (const SystemLookup& l : m_systemLookups) {
        if (l.type == &type) return l.system;
    }
    System* found = nullptr;
    for (System* s : m_systems) {
        if ((found = cast(s))) break;
    }
    // A miss is cached as nullptr too, which saves the search on the next request.
    m_systemLookups.push_back({&type, found});
    return found;
}

// One frame in a fixed order: clocks, physics steps, starts, updates, due sequences and delayed
// calls, late updates, rendering, and last the destruction of what was queued on the way. Systems
// take their turn after the component hooks of the same phase.
void World::runFrame(double realSeconds, std::optional<double> wallSeconds) {
    // A NaN, negative or endless frame would spoil every clock from here on; it counts as none.
    if (!std::isfinite(realSeconds) || realSeconds < 0.0 || realSeconds > kMaxFrameSeconds) {
        Log::error("a frame of " + std::to_string(realSeconds) + " s counts as 0 s");
        realSeconds = 0.0;
    }
    Time& t = m_time;
    ++t.m_frameCount;
    t.m_unscaledDeltaTime = static_cast<float>(realSeconds);
    t.m_realTime += realSeconds;
    // Without a usable wall time the frame's real time is used, and a negative one counts as 0.
    t.m_wallTime += (wallSeconds && std::isfinite(*wallSeconds)) ? std::max(*wallSeconds, 0.0) : realSeconds;
    // A paused app (in the background, or under a full-screen ad) gets no game time: its
    // physics, game-time tweens, waits and delayed calls stand still, as on a device.
    double scaled = m_appPaused ? 0.0 : realSeconds * t.m_timeScale;
    t.m_deltaTime = static_cast<float>(scaled);
    t.m_gameTime += scaled;
    // Set once the clocks have moved on, so that records written during this frame carry its own
    // number and time.
    Trace::setMoment(t.m_frameCount, t.m_gameTime);

    for (System* s : m_systems)
        s->frameStart();

    // Fixed physics steps; a long frame catches up with at most 8 of them.
    t.m_physicsAccumulator = std::min(t.m_physicsAccumulator + scaled, 8.0 * Time::kPhysicsStep);
    // Sums of fractions may end a hair below a whole step; the tolerance lets that step run now.
    // The accumulator may then fall just under zero, which the next frame makes up. Any remainder
    // carries over: 2.5 steps' worth runs two and keeps half.
    constexpr double kEpsilon = 1e-9;
    while (t.m_physicsAccumulator + kEpsilon >= Time::kPhysicsStep) {
        t.m_physicsAccumulator -= Time::kPhysicsStep;
        t.m_physicsTime += Time::kPhysicsStep;
        t.m_inPhysicsStep = true;
        forLive([](Component& c) { guarded(c, "onPhysicsStep", [&] { c.onPhysicsStep(); }); },
                Component::kIdlePhysicsStep);
        for (System* s : m_systems)
            s->physicsStep(Time::kPhysicsStep);
        t.m_inPhysicsStep = false;
    }

    // Starts come right before the updates, so a newly enabled component gets onStart and its
    // first onUpdate in the same frame. Physics steps reach it from the next frame on.
    runStarts();
    forLive([](Component& c) { guarded(c, "onUpdate", [&] { c.onUpdate(); }); }, Component::kIdleUpdate);
    // Stays empty while nothing is held, so no test function is handed over in the usual case.
    std::function<bool(ObjectId)> held;
    if (anyHeld()) held = [this](ObjectId id) { return isHeldId(id); };
    m_routines.runDue(held);
    m_delayedCalls.runDue(held);
    for (System* s : m_systems)
        s->frameUpdate();
    forLive([](Component& c) { guarded(c, "onLateUpdate", [&] { c.onLateUpdate(); }); }, Component::kIdleLateUpdate);
    for (System* s : m_systems)
        s->lateFrame();
    for (System* s : m_systems)
        s->render();
    m_routines.runEndOfFrame();
    // Flushing last keeps the pointers in the snapshots of forLive() valid through the frame. It
    // also comes before dropUnloadedScenes(), which can only drop a scene whose roots are gone.
    flushDestroyed();
    dropUnloadedScenes();
    for (System* s : m_systems)
        s->frameEnd();
}

void World::setAppPaused(bool paused) {
    if (m_appPaused == paused) return;
    m_appPaused = paused;
    std::vector<ObjectId> ids;
    for (const ComponentSlot& s : m_components) {
        // The ids are gathered first because onAppPause may add or destroy components and so
        // change the table. Disabled components are told too, as long as their onCreate has run.
        if (s.component && s.component->m_created && !s.component->m_destroyed) ids.push_back(s.component->id());
    }
    for (ObjectId id : ids) {
        if (Component* c = resolveComponent(id)) guarded(*c, "onAppPause", [&] { c->onAppPause(paused); });
    }
}

void World::setHeld(GameObject* object, bool held) {
    if (!object) return;
    // Removes the object's earlier entry along with those of dead objects. Holds therefore don't
    // add up: after two calls with true, one with false releases the object.
    std::erase_if(m_heldRoots, [&](ObjectId id) { return id == object->id() || !resolve(id); });
    if (held) m_heldRoots.push_back(object->id());
}

bool World::isHeld(const GameObject& object) const {
    if (m_heldRoots.empty()) return false;
    // A hold covers everything below the held object, so the walk goes from the object up to its
    // root.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const ObjectId id = t->gameObject().id();
        if (std::find(m_heldRoots.begin(), m_heldRoots.end(), id) != m_heldRoots.end()) return true;
    }
    return false;
}

bool World::isHeldId(ObjectId id) const {
    if (m_heldRoots.empty()) return false;
    // The id may belong to either table. Objects and components draw serials from one counter, so
    // an object's id can't match a component slot that has the same index.
    if (const Component* c = resolveComponent(id)) return isHeld(c->gameObject());
    if (const GameObject* o = resolve(id)) return isHeld(*o);
    return false;
}

void World::dispatchContact(GameObject& object, const Contact& contact) {
    if (!object.activeInHierarchy() || isHeld(object)) return;
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        // Only onEnable needs to have run, so a contact may arrive before onStart. If a hook
        // deactivates the object midway, m_enabledCalled is cleared on the rest and they are
        // skipped.
        if (c.m_enabledCalled) guarded(c, "onContact", [&] { c.onContact(contact); });
    }
}

void World::dispatchTrigger(GameObject& object, const TriggerContact& entry) {
    // Held or inactive objects miss the event altogether; it is not kept for later.
    if (!object.activeInHierarchy() || isHeld(object)) return;
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.m_enabledCalled) guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(entry); });
    }
}

}  // namespace engine
