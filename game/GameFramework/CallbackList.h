#pragma once
// A list of callbacks that take one argument, each tied to the component that added it: a
// callback whose owner is gone is dropped, never called.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

template <class Arg>
class CallbackList {
public:
    /// Adds a callback that lives as long as `owner` (nullptr: as long as the list).
    void AddListener(const engine::Component* owner, std::function<void(const Arg&)> callback) {
        m_entries.push_back(
            Entry{owner != nullptr, engine::ComponentRef<engine::Component>(owner), std::move(callback)});
    }
    void RemoveAllListeners() { m_entries.clear(); }
    /// Callbacks whose owners are alive.
    int Count() const {
        int n = 0;
        for (const Entry& e : m_entries)
            n += (!e.owned || e.owner.alive()) ? 1 : 0;
        return n;
    }
    /// Calls every live callback in the order added; callbacks added meanwhile wait for the next time.
    void Invoke(const Arg& arg) {
        std::erase_if(m_entries, [](const Entry& e) { return e.owned && !e.owner.alive(); });
        std::vector<Entry> snapshot = m_entries;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner.alive()) continue;
            if (e.callback) e.callback(arg);
        }
    }

private:
    struct Entry {
        bool owned = false;
        engine::ComponentRef<engine::Component> owner;
        std::function<void(const Arg&)> callback;
    };
    std::vector<Entry> m_entries;
};

/// Callbacks taking an integer message id.
using MsgId = CallbackList<int>;
/// Callbacks taking a message text.
using Msg = CallbackList<std::string>;
