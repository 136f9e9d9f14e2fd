#pragma once
// A closed range of integers, both ends included. Templates write it as {"Min": 2, "Max": 4}.
//
//   IntRange{2, 4}.In(4) == true

#include <cstdint>

namespace engine {
class FieldReader;
}

struct IntRange {
    std::int32_t Min = 0;
    std::int32_t Max = 0;

    /// Min <= v <= Max.
    bool In(std::int32_t v) const { return Min <= v && v <= Max; }
    bool operator==(const IntRange&) const = default;
};

/// Reads {"Min": a, "Max": b}; a missing member keeps its value.
void readField(const engine::FieldReader& r, IntRange& out);
