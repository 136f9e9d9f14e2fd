/*
 * Holds two separate lists and runs them one after the other: calls, which name an operation to be
 * looked up when the event fires, and listeners, which are plain functions. Targets and owners are
 * held as references that can be asked whether the object still lives, so a dead one is passed
 * over. Reading the event from a template replaces the calls and leaves the listeners alone.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void UiEvent::addListener(const Component* owner, std::function<void()> listener) {
    m_listeners.push_back({owner != nullptr, ComponentRef<Component>(owner), std::move(listener)});
}

void UiEvent::addCall(const Component* target, std::string operation) {
    // A call fills either the component or the object reference and leaves the other empty; invoke
    // tells the two kinds apart by which one resolves.
    m_calls.push_back({ComponentRef<Component>(target), ObjectRef(), std::move(operation)});
}

void UiEvent::addCall(const GameObject* target, std::string operation) {
    m_calls.push_back({ComponentRef<Component>(), ObjectRef(target), std::move(operation)});
}

void UiEvent::removeAllListeners() { m_listeners.clear(); }

int UiEvent::count() const {
    int n = 0;
    for (const Call& c : m_calls)
        n += (c.component.alive() || c.object.alive()) ? 1 : 0;
    for (const Listener& l : m_listeners)
        n += (!l.owned || l.owner.alive()) ? 1 : 0;
    return n;
}

void UiEvent::invoke() {
    // Copies: a call may destroy the event's owner or add listeners.
    std::vector<Call> calls = m_calls;
    for (const Call& c : calls) {
        // A call whose target has died matches neither branch and does nothing, but it stays in
        // the list.
        if (Component* target = c.component.get()) {
            TypeRegistry::instance().callOperation(*target, c.operation);
        } else if (GameObject* object = c.object.get()) {
            object->sendMessage(c.operation);
        }
    }
    std::erase_if(m_listeners, [](const Listener& l) { return l.owned && !l.owner.alive(); });
    std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners) {
        if (l.owned && !l.owner.alive()) continue;  // destroyed by an earlier listener
        l.function();
    }
}

void readField(const FieldReader& r, UiEvent& out) {
    // Cleared before any check, so a null or malformed value leaves no calls from an earlier
    // reading.
    out.m_calls.clear();
    if (r.isNull()) return;
    if (!r.isArray()) {
        r.error("expected a list of calls");
        return;
    }
    for (size_t i = 0; i < r.size(); ++i) {
        FieldReader call = r.at(i);
        std::string operation = call.member("operation").string();
        if (operation.empty()) {
            call.error("a call needs an operation");
            // Only this entry is skipped; the ones after it are still read.
            continue;
        }
        // A name that resolves to nothing is logged now, where the template and the call are
        // known; the call stays, so that a click still says what it could not do.
        FieldReader target = call.member("target");
        const TypeRegistry& types = TypeRegistry::instance();
        // A target that names a component never falls back to the whole object: if the component
        // does not resolve, no call is added.
        if (target.has("component")) {
            if (Component* c = target.component()) {
                if (!types.hasOperation(*c, operation)) {
                    call.error("no operation " + operation + " on " + types.nameOf(*c));
                }
                out.addCall(c, operation);
            }
        } else if (GameObject* o = target.object()) {
            if (!types.anyHasOperation(*o, operation)) {
                call.error("no component of " + o->name() + " has an operation " + operation);
            }
            out.addCall(o, operation);
        }
    }
}

}  // namespace engine
