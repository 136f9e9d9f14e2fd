#pragma once
// A template field read into a copy of the current value and handed to the setter, so that
// templates go through the same checks as code.

#include <functional>
#include <type_traits>

#include "engine/core/FieldReader.h"

namespace engine {

template <class T, class V>
std::function<void(T&, const FieldReader&)> viaSetter(V (T::*get)() const, void (T::*set)(V)) {
    return [get, set](T& object, const FieldReader& r) {
        std::remove_cvref_t<V> value = (object.*get)();
        readField(r, value);
        (object.*set)(value);
    };
}

}  // namespace engine
