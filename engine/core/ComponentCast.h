#pragma once
// "Is this component a T?" answered once per concrete class. Look-ups by type run many times a
// frame (the interface layout, tints, the bot's survey), and a dynamic_cast that fails walks the
// whole class hierarchy comparing type names; the answer only depends on the concrete class.

#include <array>
#include <cstddef>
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
    // A small open-addressed table per target type and thread (each test or tool thread may
    // run a world of its own). Entries are never evicted: a program has a bounded set of
    // component classes; should the table ever fill, the answer is simply not kept.
    struct Known {
        const std::type_info* type = nullptr;
        bool isA = false;
    };
    constexpr std::size_t kSlots = 128;
    thread_local std::array<Known, kSlots> known{};
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 57;
    for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
        Known& slot = known[i];
        if (slot.type == type) {
            if (!slot.isA) return nullptr;
            // Known to be a T: a downcast needs no search (an interface still needs the cross-cast).
            if constexpr (std::is_base_of_v<C, T>) return static_cast<T*>(c);
            return dynamic_cast<T*>(c);
        }
        if (!slot.type) {
            T* cast = dynamic_cast<T*>(c);
            slot = {type, cast != nullptr};
            return cast;
        }
    }
    return dynamic_cast<T*>(c);
}

}  // namespace engine::detail
