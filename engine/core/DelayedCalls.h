#pragma once
// Delayed calls of a component's named operation, in game time. One call per scheduling (or a
// repeating one); cancelled by name or by the component's destruction. Calls scheduled while the
// list runs are first looked at in the next frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {

class Time;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : m_time(time) {}

    /// Calls `name` on the component `owner` once `seconds` of game time have passed, then every
    /// `interval` seconds when interval > 0.
    void schedule(ObjectId owner, std::string name, double seconds, double interval = 0.0);
    void cancel(ObjectId owner, std::string_view name);
    void cancelAll(ObjectId owner);
    bool isScheduled(ObjectId owner, std::string_view name) const;
    int count() const;

    /// The frame's phase: runs every call that is due. Calls of owners that `held` says are held
    /// wait: their moment moves on by the frame's game time.
    void runDue(const std::function<bool(ObjectId)>& held = {});

private:
    struct Call {
        ObjectId owner;
        std::string name;
        double due = 0.0;
        double interval = 0.0;
        std::int64_t frame = 0;
        bool done = false;
    };
    const Time& m_time;
    std::vector<Call> m_calls;
};

}  // namespace engine
