#pragma once
// Identity of a scene object or component: a slot index plus a serial that is unique for the life
// of the process. A stale id (its object destroyed, its slot reused) never resolves again.

#include <cstdint>
#include <functional>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint64_t serial = 0;  // 0 = no object

    bool isNull() const { return serial == 0; }
    bool operator==(const ObjectId&) const = default;
};

struct ObjectIdHash {
    size_t operator()(const ObjectId& id) const { return std::hash<std::uint64_t>()(id.serial); }
};

}  // namespace engine
