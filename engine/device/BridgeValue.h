#pragma once
// The values that cross the Android bridge: arguments and answers of calls by name.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A handle to an object on the Android side; id 0 is the null object. Handles are never reused,
/// so a released one stays dead.
struct BridgeObject {
    int id = 0;
    bool isNull() const { return id == 0; }
    friend bool operator==(BridgeObject, BridgeObject) = default;
};

/// Work handed to the Android side to run on its UI thread.
using BridgeRunnable = std::function<void()>;

/// Nothing (void or null), a boolean, a 32-bit or 64-bit integer, a double, a string, an array of
/// 64-bit integers, an object or a runnable.
using BridgeValue = std::variant<std::monostate, bool, int, std::int64_t, double, std::string,
                                 std::vector<std::int64_t>, BridgeObject, BridgeRunnable>;

}  // namespace engine
