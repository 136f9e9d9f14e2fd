#pragma once
// Reads an enumeration written by name in a template ("radial"), or by its number.

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/FieldReader.h"

namespace engine {

template <class E>
void readNamed(const FieldReader& r, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    if (r.isNumber()) {
        out = static_cast<E>(r.integer());
        return;
    }
    std::string name = r.string();
    for (const auto& [text, value] : names) {
        if (name == text) {
            out = value;
            return;
        }
    }
    r.error("unknown value \"" + name + "\"");
}

}  // namespace engine
