#pragma once
// "Is this component a T?" answered once per concrete class. Look-ups by type run many times a
// frame (the interface layout, tints, the bot's survey), and a dynamic_cast that fails walks the
// whole class hierarchy comparing type names; the answer only depends on the concrete class.

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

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
    // A small direct-mapped table per target type and thread (each test or tool thread may run
    // a world of its own): a clash only costs the dynamic_cast again.
    struct Known {
        const std::type_info* type = nullptr;
        bool isA = false;
    };
    thread_local std::array<Known, 64> known{};
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58];
    if (slot.type == type) {
        if (!slot.isA) return nullptr;
        // Known to be a T: a downcast needs no search (an interface still needs the cross-cast).
        if constexpr (std::is_base_of_v<C, T>) return static_cast<T*>(c);
        return dynamic_cast<T*>(c);
    }
    T* cast = dynamic_cast<T*>(c);
    slot = {type, cast != nullptr};
    return cast;
}

}  // namespace engine::detail
