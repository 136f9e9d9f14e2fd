#pragma once
// "Is this component a T?" answered once per concrete class. Look-ups by type run many times a
// frame (the interface layout, tints, the bot's survey), and a dynamic_cast that fails walks the
// whole class hierarchy comparing type names; the answer only depends on the concrete class.

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine::detail {

/// `c` as a T, or nullptr. C is the component base; it is a parameter only so that this header
/// needs no definition of it.
template <class T, class C>
T* componentCast(C* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_base_of_v<C, T>) {
        if (type == &typeid(T)) return static_cast<T*>(c);
    }
    // Per thread: each test or tool thread may run a world of its own.
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    for (const auto& [t, isA] : known) {
        if (t == type) return isA ? dynamic_cast<T*>(c) : nullptr;
    }
    T* cast = dynamic_cast<T*>(c);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

}  // namespace engine::detail
