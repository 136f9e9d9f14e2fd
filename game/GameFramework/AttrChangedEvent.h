#pragma once
// The subscriber list of a persistent value. Callbacks run synchronously, in the order they
// subscribed. A subscription is known by its receiver and its operation, so that an owner can take
// back its most recent one when it goes away. A receiver that is a component is checked by weak
// handle before each call: a destroyed component that forgot to unsubscribe is skipped and dropped.

#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"

template <class Arg>
class AttrChangedEvent {
public:
    using Callback = std::function<void(Arg)>;

    /// Subscribes `receiver`'s member function `method`.
    template <class R>
    void Subscribe(R* receiver, void (R::*method)(Arg)) {
        Subscribe(
            receiver, methodKey(method), [receiver, method](Arg v) { (receiver->*method)(v); }, componentOf(receiver));
    }
    /// Subscribes a callback known by `receiver` and an operation name of the caller's choosing.
    void Subscribe(const void* receiver, std::string_view operation, Callback callback) {
        Subscribe(receiver, std::string(operation), std::move(callback), {});
    }

    /// Removes the most recent subscription of that receiver and method; nothing when there is none.
    template <class R>
    void Unsubscribe(R* receiver, void (R::*method)(Arg)) {
        Unsubscribe(static_cast<const void*>(receiver), methodKey(method));
    }
    void Unsubscribe(const void* receiver, std::string_view operation) {
        for (auto it = m_subs.rbegin(); it != m_subs.rend(); ++it) {
            if (it->receiver == receiver && it->operation == operation) {
                m_subs.erase(std::next(it).base());
                return;
            }
        }
    }

    /// Calls every subscriber with `value`. Subscriptions made or removed by a callback count from
    /// the next call; a callback that throws is logged and the others still run.
    void Invoke(Arg value) {
        std::vector<Subscription> snapshot = m_subs;
        for (const Subscription& s : snapshot) {
            if (s.isComponent && !s.component.alive()) {
                dropDead(s.component);
                continue;
            }
            try {
                s.callback(value);
            } catch (const std::exception& e) {
                engine::Log::error(std::string("a value subscriber failed: ") + e.what());
            } catch (...) {
                engine::Log::error("a value subscriber failed");
            }
        }
    }

    /// Number of subscriptions.
    int Count() const { return static_cast<int>(m_subs.size()); }

private:
    struct Subscription {
        const void* receiver = nullptr;
        std::string operation;
        Callback callback;
        bool isComponent = false;
        engine::ComponentRef<engine::Component> component;
    };

    template <class R>
    static std::string methodKey(void (R::*method)(Arg)) {
        std::string key = typeid(R).name();
        key.push_back(':');
        char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        key.append(bytes, sizeof(method));
        return key;
    }
    template <class R>
    static const engine::Component* componentOf(R* receiver) {
        if constexpr (std::is_base_of_v<engine::Component, R>) {
            return receiver;
        } else {
            return nullptr;
        }
    }
    void Subscribe(const void* receiver, std::string operation, Callback callback, const engine::Component* component) {
        Subscription s;
        s.receiver = receiver;
        s.operation = std::move(operation);
        s.callback = std::move(callback);
        s.isComponent = component != nullptr;
        if (component) s.component = engine::ComponentRef<engine::Component>(component);
        m_subs.push_back(std::move(s));
    }
    void dropDead(const engine::ComponentRef<engine::Component>& dead) {
        std::erase_if(m_subs, [&](const Subscription& s) { return s.isComponent && s.component == dead; });
    }

    std::vector<Subscription> m_subs;
};
