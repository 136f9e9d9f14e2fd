#pragma once
// A list of things to do when something happens in the interface (a button's click): operations
// named in the template, called on a component or on every component of an object that has one,
//
//   "onClick": [{"target": {"ref": "screen", "component": "GameScreen"}, "operation": "OnClickReset"},
//               {"target": {"ref": "popup"}, "operation": "Close"}]
//
// and listeners added by code, each tied to the component that added it: a listener whose owner
// is gone is dropped, never called.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"

namespace engine {

class Component;
class FieldReader;

class UiEvent {
public:
    /// Adds a listener that lives as long as `owner` (nullptr: as long as the event).
    void addListener(const Component* owner, std::function<void()> listener);
    /// Adds a call of a registered operation on a component.
    void addCall(const Component* target, std::string operation);
    /// Adds a call of a registered operation on every component of an object that has one.
    void addCall(const GameObject* target, std::string operation);
    /// Drops every listener added by code (the template's calls stay).
    void removeAllListeners();
    /// Listeners and calls, dead owners not counted.
    int count() const;

    /// Runs the template's calls in order, then the listeners in the order added. Listeners added
    /// while it runs wait for the next time.
    void invoke();

private:
    friend void readField(const FieldReader& r, UiEvent& out);
    struct Call {
        ComponentRef<Component> component;
        ObjectRef object;
        std::string operation;
    };
    struct Listener {
        bool owned = false;
        ComponentRef<Component> owner;
        std::function<void()> function;
    };
    std::vector<Call> m_calls;
    std::vector<Listener> m_listeners;
};

/// [{"target": {"ref": id[, "component": Type]}, "operation": Name}, ...]
void readField(const FieldReader& r, UiEvent& out);

}  // namespace engine
