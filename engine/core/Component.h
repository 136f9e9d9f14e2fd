#pragma once
// Base of everything attached to a scene object. The runtime alone calls the hooks, in this order
// over a component's life:
//
//   onCreate   once, when the object is first active (at once for an active object)
//   onEnable   whenever the component becomes enabled on an active object
//   onStart    once, at the next frame's first-frame phase, if still enabled and alive
//   onPhysicsStep / onUpdate / onLateUpdate   every step / frame while enabled (after onStart)
//   onContact / onTriggerEnter   after a physics step, for new touches
//   onDisable  when it stops being enabled-and-active, and before destruction
//   onDestroy  once, at the end of the frame in which it or its object was destroyed
//   onAppPause when the app goes to the background (true) or comes back (false)

#include <string>
#include <string_view>

#include "engine/core/Contact.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class TypeRegistry;  // every component type binds itself to it (a static Bind beside the class)

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Where it lives
    GameObject& gameObject() const { return *m_owner; }
    Transform& transform() const;
    World& world() const;
    ObjectId id() const { return m_id; }
    template <class T>
    ComponentRef<T> refAs(const T* self) const {
        return ComponentRef<T>(self);
    }

    // Enabled state
    bool enabled() const { return m_enabled; }
    /// Switches the component; hooks follow when its object is active.
    void setEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not yet destroyed.
    bool isActiveAndEnabled() const;

    // Timed sequences
    /// Starts a sequence owned by this component; it runs at once up to its first wait.
    /// Refused with a log line when the object is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls of a registered operation (see TypeRegistry::operation)
    /// Calls the operation `name` of this component after `seconds` of game time.
    void invoke(std::string_view name, double seconds);
    /// The same, then again every `interval` seconds until cancelled.
    void invokeRepeating(std::string_view name, double seconds, double interval);
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

protected:
    // Hooks (see the order above)
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The base versions of the three per-frame hooks note that the class has nothing to do
    // there, and the World stops calling them: most components only react to events, and a
    // scene holds hundreds. An override never calls these.
    virtual void onUpdate() { m_idleHooks |= kIdleUpdate; }
    virtual void onPhysicsStep() { m_idleHooks |= kIdlePhysicsStep; }
    virtual void onLateUpdate() { m_idleHooks |= kIdleLateUpdate; }
    virtual void onContact(const Contact& /*contact*/) {}
    virtual void onTriggerEnter(const TriggerContact& /*entry*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onAppPause(bool /*paused*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class TemplateInstantiator;

    GameObject* m_owner = nullptr;  // the owner always outlives its components
    ObjectId m_id;
    bool m_enabled = true;
    bool m_created = false;        // onCreate ran
    bool m_started = false;        // onStart ran
    bool m_enabledCalled = false;  // onEnable ran without a matching onDisable
    bool m_startQueued = false;
    bool m_destroyQueued = false;
    bool m_destroyed = false;
    int m_liveIndex = -1;  // place in the world's list of live components
    static constexpr unsigned char kIdleUpdate = 1, kIdlePhysicsStep = 2, kIdleLateUpdate = 4;
    unsigned char m_idleHooks = 0;  // per-frame hooks this class does not override
};

}  // namespace engine
