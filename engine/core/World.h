#pragma once
// The running game's object world: it owns every scene object, runs the hooks of their components
// in one documented order, and drives the frame loop:
//
//   input → physics steps (step hooks, step tweens, simulation, contact hooks) → first-frame hooks
//   → every-frame hooks → due sequences and delayed calls → tweens → after-frame hooks and virtual
//   cameras → rendering → end-of-frame waits → deferred destruction
//
// One World runs at a time; weak handles resolve against World::current().

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

class ObjectPool;
class SceneManager;
class TemplateInstantiator;

struct WorldOptions {
    std::filesystem::path assetRoot = "assets";
    std::uint32_t seed = 1;
    bool seedGiven = false;  // the run was given its seed: generators seeded from the clock take it instead
};

class World {
public:
    explicit World(const WorldOptions& options = {});
    /// Shuts down (see shutdown()) if that has not happened yet.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The running world (asserts that there is one).
    static World& current();
    static World* currentOrNull();

    // Objects
    /// A new active object, a root of the active scene or a child of `parent`.
    GameObject* createObject(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of this frame. Null and repeated calls are fine.
    void destroy(GameObject* object);
    void destroy(const ObjectRef& object) { destroy(object.get()); }
    /// Removes one component at the end of this frame.
    void destroy(Component* component);
    /// Keeps the object's root alive through Single scene loads.
    void surviveSceneLoads(GameObject* object);
    GameObject* resolve(ObjectId id) const;
    Component* resolveComponent(ObjectId id) const;
    int objectCount() const { return m_objectCount; }

    // Look-ups over every loaded scene, in hierarchy order
    /// An active object by name, or by a path of names ("Canvas/GameScreen").
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        const std::vector<Component*>& found = componentsOfType(typeid(T), includeInactive, &castTo<T>);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        const std::vector<Component*>& found = componentsOfType(typeid(T), includeInactive, &castTo<T>);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(static_cast<T*>(c));
        return out;
    }
    /// Changes whenever objects or components come or go, change activity or move in the
    /// hierarchy; look-ups by type are cached against it.
    std::uint64_t structureVersion() const { return m_structureVersion; }
    /// Tells the look-up caches that the hierarchy changed (scene loads and unloads).
    void structureChanged() { ++m_structureVersion; }
    /// Roots of every loaded scene: the scenes in load order, each root in order.
    std::vector<GameObject*> allRoots() const;

    // Templates, assets and scenes
    AssetDatabase& assets() { return *m_assets; }
    /// Creates the objects of a template; its root becomes a child of `parent` or a root of the
    /// active scene. nullptr (logged) when the template is missing or broken.
    GameObject* instantiate(const TemplateRef& tpl, GameObject* parent = nullptr);
    GameObject* instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    SceneManager& scenes() { return *m_scenes; }
    /// Spawning and despawning of reusable instances by template (ObjectPool.h).
    ObjectPool& pool() { return *m_pool; }

    // Time and the frame loop
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    /// The seed for a generator that the game seeds from the clock: `clockValue`, or the run's
    /// own seed when it was given one, so that such runs stay deterministic.
    std::uint32_t seedFromClock(std::uint32_t clockValue) const { return m_seedGiven ? m_givenSeed : clockValue; }
    /// The run was given its seed (--seed): generators seeded from the clock take it instead.
    bool seedGiven() const { return m_seedGiven; }
    RoutineScheduler& routines() { return m_routines; }
    DelayedCalls& delayedCalls() { return m_delayedCalls; }
    /// Runs one frame that covers `realSeconds` of real time (0 to kMaxFrameSeconds; anything else,
    /// NaN included, is logged and counts as 0). `wallSeconds`, when the frame clock reads the
    /// wall, is the uncapped time since the last frame (a suspended app's absence included);
    /// without it the wall time advances by `realSeconds`.
    void runFrame(double realSeconds, std::optional<double> wallSeconds = std::nullopt);
    static constexpr double kMaxFrameSeconds = 3600.0;
    /// Registers a subsystem for the frame phases (once; again is a no-op); the World does not
    /// own it. Most systems register themselves when made and leave when destroyed.
    void addSystem(System* system);
    void removeSystem(System* system);
    /// The registered system of type T (physics, tweens, cameras), or nullptr.
    template <class T>
    T* findSystem() const {
        return static_cast<T*>(systemOfType(typeid(T), &castSystemTo<T>));
    }
    /// Destroys every object now, with its disable and destroy hooks, while the systems the
    /// components use (physics, tweens, sound) are still there. The owner of the systems calls it
    /// before destroying them; the World's destructor does it otherwise.
    void shutdown();
    // Holding part of the world
    /// Holds an object and everything under it (false lets it go): its components get no step,
    /// frame or after-frame hooks and no contacts; their sequences, delayed calls and tweens do
    /// not advance, and its rigid bodies stand still in the simulation with their velocities
    /// kept. Calls made to its components still run. The rest of the world goes on.
    void setHeld(GameObject* object, bool held);
    /// The object or one of its parents is held.
    bool isHeld(const GameObject& object) const;
    /// The component or object of this id is held (false when it is gone).
    bool isHeldId(ObjectId id) const;
    bool anyHeld() const { return !m_heldRoots.empty(); }

    /// App to the background (true) or back (false): every component's onAppPause. While paused
    /// frames still run (the interface, real-time waits and sound) but game time stands still.
    void setAppPaused(bool paused);
    bool appPaused() const { return m_appPaused; }

    // Hooks raised by the physics layer after a step
    void dispatchContact(GameObject& object, const Contact& contact);
    void dispatchTrigger(GameObject& object, const TriggerContact& entry);

    // Scene bookkeeping (used by SceneManager)
    Scene& createScene(std::string name);
    Scene* sceneById(std::uint32_t id) const;
    Scene* activeScene() const { return sceneById(m_activeScene); }
    void setActiveScene(std::uint32_t id) { m_activeScene = id; }
    const std::vector<std::unique_ptr<Scene>>& sceneList() const { return m_sceneList; }
    Scene& persistentScene();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class TemplateInstantiator;

    /// Every component that is a T, in hierarchy order, cached until the structure changes.
    /// `cast` tells whether a component is a T (a dynamic_cast, done once per change).
    const std::vector<Component*>& componentsOfType(const std::type_info& type, bool includeInactive,
                                                    bool (*cast)(Component*)) const;
    template <class T>
    static bool castTo(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    System* systemOfType(const std::type_info& type, System* (*cast)(System*)) const;
    template <class T>
    static System* castSystemTo(System* s) {
        T* t = dynamic_cast<T*>(s);
        return t ? static_cast<System*>(t) : nullptr;
    }
    // Keyed by the type_info's address: asked many times a frame, and comparing type names
    // (what std::type_index does) costs more than the look-up saves. A type with two type_info
    // objects (one per shared library) just gets two entries.
    struct TypeLookup {
        const std::type_info* type = nullptr;
        bool includeInactive = false;
        std::uint64_t version = 0;
        std::vector<Component*> components;
    };
    struct SystemLookup {
        const std::type_info* type = nullptr;
        System* system = nullptr;
    };

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint64_t serial = 0;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        std::uint64_t serial = 0;
    };

    // Ids
    ObjectId allocateObject(std::unique_ptr<GameObject> object);
    ObjectId allocateComponent(Component* component);

    // Lifecycle
    void onAttached(Component& c);
    void activateTree(GameObject& object);
    void deactivateTree(GameObject& object);
    void createAndEnable(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void setComponentEnabled(Component& c, bool enabled);
    void setObjectActive(GameObject& object, bool active);
    void flushDestroyed();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void runStarts();
    /// Runs `hook` on every started live component whose class has it (`idleBit` not set).
    void forLive(void (*hook)(Component&), unsigned char idleBit);

    // Hierarchy
    void reparent(GameObject& object, GameObject* newParent);
    void addRoot(GameObject& object, std::uint32_t scene);
    void removeRoot(GameObject& object);
    int rootIndex(const GameObject& object) const;
    void setRootIndex(GameObject& object, int index);
    void setSceneOfTree(GameObject& object, std::uint32_t scene);
    /// After deferred destruction: forgets unloaded scenes whose objects are gone.
    void dropUnloadedScenes();

    World* m_previous = nullptr;
    std::unique_ptr<AssetDatabase> m_assets;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<ObjectPool> m_pool;
    Time m_time;
    Random m_random;
    bool m_seedGiven = false;
    std::uint32_t m_givenSeed = 1;
    RoutineScheduler m_routines{m_time};
    DelayedCalls m_delayedCalls{m_time};

    std::vector<ObjectSlot> m_objects;
    std::vector<std::uint32_t> m_freeObjects;
    std::vector<ComponentSlot> m_components;
    std::vector<std::uint32_t> m_freeComponents;
    int m_objectCount = 0;

    std::vector<Component*> m_live;  // created, enabled and active: the frame hooks' list
    std::vector<Component*> m_liveSnapshot;
    std::vector<ObjectId> m_startQueue;
    std::vector<ObjectId> m_destroyQueue;
    std::vector<ObjectId> m_destroyComponentQueue;
    std::vector<ObjectId> m_treeWalk;  // children being (de)activated, a stack shared by the nested walks
    int m_suspendHooks = 0;            // > 0 while a template is being built

    std::vector<std::unique_ptr<Scene>> m_sceneList;
    std::uint32_t m_nextSceneId = 1;
    std::uint32_t m_activeScene = 0;
    std::uint32_t m_persistentScene = 0;

    std::vector<System*> m_systems;
    std::uint64_t m_structureVersion = 1;
    mutable std::deque<TypeLookup> m_typeLookups;       // a deque: callers hold references into it
    mutable std::vector<SystemLookup> m_systemLookups;  // cleared when systems come or go
    bool m_appPaused = false;
    std::vector<ObjectId> m_heldRoots;  // objects held by setHeld, with everything under them
    bool m_tearingDown = false;
};

}  // namespace engine
