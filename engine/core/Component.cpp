/*
 * Hands a component's requests on to its owner and its world. Timed sequences and delayed calls
 * are filed there under the component's id rather than its address. m_owner is null until the
 * component is attached and is not checked, so a constructor must use none of the calls that go
 * through it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return m_owner->transform(); }
World& Component::world() const { return m_owner->world(); }

void Component::setEnabled(bool enabled) { m_owner->world().setComponentEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return m_enabledCalled && !m_destroyed; }

RoutineHandle Component::startRoutine(Routine routine) {
    if (!m_owner->activeInHierarchy() || m_destroyed) {
        Log::warning("timed sequence not started: " + m_owner->name() + " is inactive");
        return {};
    }
    return world().routines().start(m_id, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAll(m_id); }

// An interval of 0 marks a single call: runDue() moves the due time on only when the interval is
// above 0.
void Component::invoke(std::string_view name, double seconds) { invokeRepeating(name, seconds, 0.0); }

void Component::invokeRepeating(std::string_view name, double seconds, double interval) {
    // Checked when scheduling, so that a misspelt name is logged here with the component's type
    // and never enters the list.
    if (!TypeRegistry::instance().hasOperation(*this, name)) {
        Log::error("cannot schedule " + std::string(name) + ": " + TypeRegistry::instance().nameOf(*this) +
                   " has no such operation");
        return;
    }
    world().delayedCalls().schedule(m_id, std::string(name), seconds, interval);
}

void Component::cancelInvoke(std::string_view name) { world().delayedCalls().cancel(m_id, name); }
void Component::cancelAllInvokes() { world().delayedCalls().cancelAll(m_id); }
bool Component::isInvoking(std::string_view name) const { return world().delayedCalls().isScheduled(m_id, name); }

}  // namespace engine
