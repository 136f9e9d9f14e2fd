#pragma once
// The framework's bus of named events. Two kinds of receivers hang under an event name: event
// objects (one instance of each marked event class of the framework layer per mark, made when the
// manager is built) and listeners (marked methods of live objects, added by Register). Send calls
// the event objects first, then the listeners, each in the order they were added; a receiver that
// fails is logged and the others still run. Reached through GGame::Game::EventManager().
//
//   class Hud : public engine::Component {
//   public:
//       static void EventMethods(auto& m) { m.Method(&Hud::OnCoin, {EventName::CoinChanged}); }
//       void OnCoin(const std::any& coins);
//   };
//   GGame::Game::EventManager().Register(*hud);
//   GGame::Game::EventManager().Send(EventName::CoinChanged, std::any(120));
//
// Main thread only; the listener table is shared by every manager and not guarded.

#include <any>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/EventListener.h"
#include "game/GameFramework/GEventAttribute.h"
#include "game/GameFramework/IEvent.h"
#include "game/GameFramework/Singleton.h"

class EventManager;

/// What Register hands to a listener class's EventMethods: binds marked methods to one object.
template <class T>
class GEventMethods {
public:
    GEventMethods(EventManager& manager, T& obj) : m_manager(manager), m_obj(obj) {}

    /// A marked method of T or of a base class of T: no parameters binds a callback without
    /// argument, one parameter a one-argument callback (the argument converted to the parameter's
    /// type; a value of another type fails at the send), more are skipped.
    template <class C, class R, class... Args>
    void Method(R (C::*fn)(Args...), std::initializer_list<std::string_view> types);

private:
    EventManager& m_manager;
    T& m_obj;
};

class EventManager {
public:
    using EventTable = std::map<std::string, std::vector<std::shared_ptr<IEvent>>, std::less<>>;
    using ListenerTable = std::map<std::string, std::vector<EventListener>, std::less<>>;

    /// Empty tables, then Init().
    EventManager();

    /// The event objects by event name, of this manager.
    EventTable allEvents;
    /// The listeners by event name, shared by every manager.
    static inline ListenerTable listeners;

    /// Empties allEvents and the shared listeners (so a second manager drops every listener
    /// registered before), then registers the event classes of the framework layer.
    void Init();
    /// Registers one instance per mark of each class of `classes`; a marked class that is no
    /// IEvent is logged ("<class> 没有继承IEvent") and skipped.
    void Discover(const GEventClasses& classes);
    /// Adds event object e under eventType (once).
    void RegisterEvent(const std::string& eventType, std::shared_ptr<IEvent> e);

    /// Adds obj's marked methods (T::EventMethods) as listeners; each once per name.
    template <class T>
    void Register(T& obj) {
        GEventMethods<T> methods(*this, obj);
        if constexpr (requires { T::EventMethods(methods); }) T::EventMethods(methods);
    }
    /// Drops every listener owned by obj, and those whose owner is none or a component that is gone.
    void Unregister(const void* obj);

    /// Every receiver of `type`: event objects' Handle(), then listeners' callback without argument.
    void Send(std::string_view type);
    /// The same with Handle(a) and the one-argument callbacks.
    void Send(std::string_view type, const std::any& a);

    /// Appends a listener unless an equal one (IsEqual with paramNum) is in its name's list.
    void AddListener(EventListener listener, int paramNum);

private:
    void dispatch(std::string_view type, const std::any* a);
};

template <class T>
template <class C, class R, class... Args>
void GEventMethods<T>::Method(R (C::*fn)(Args...), std::initializer_list<std::string_view> types) {
    static_assert(std::is_base_of_v<C, T>, "a marked method of the registered class or of a base of it");
    if constexpr (sizeof...(Args) > 1) {
        return;  // more than one parameter: not a listener
    } else {
        C* self = &m_obj;
        EventListener l;
        l.obj = static_cast<const void*>(&m_obj);
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            l.ownerIsComponent = true;
            l.owner = engine::ComponentRef<engine::Component>(static_cast<const engine::Component*>(&m_obj));
        }
        l.method.resize(sizeof(fn));
        std::memcpy(l.method.data(), &fn, sizeof(fn));
        int paramNum = 0;
        if constexpr (sizeof...(Args) == 0) {
            l.funcDelegate = [self, fn] { (self->*fn)(); };
        } else {
            paramNum = 1;
            using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            l.funcOneParamDelegate = [self, fn](const std::any& a) {
                if constexpr (std::is_same_v<P, std::any>) {
                    (self->*fn)(a);
                } else {
                    if (!a.has_value()) {
                        (self->*fn)(P{});
                        return;
                    }
                    const P* value = std::any_cast<P>(&a);
                    if (!value) GGame::detail::throwInvalidConversion(a.type(), typeid(P));
                    (self->*fn)(*value);
                }
            };
        }
        for (std::string_view t : types) {
            EventListener one = l;
            one.type = std::string(t);
            m_manager.AddListener(std::move(one), paramNum);
        }
    }
}
