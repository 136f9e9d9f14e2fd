/*
 * Keeps a flat list of pending calls and, once per frame, runs those that are due. Cancelling only
 * marks an entry done; entries are erased after the loop in runDue(), so a called operation may
 * cancel or schedule without shifting the indices in use. Owners are kept as ids and resolved when
 * a call is due.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void DelayedCalls::schedule(ObjectId owner, std::string name, double seconds, double interval) {
    // At game time 10, a delay of 2 and an interval of 0.5 give due times 12, 12.5, 13. The frame
    // number keeps a call out of the frame that scheduled it, even with a delay of 0.
    m_calls.push_back(Call{owner, std::move(name), m_time.gameTime() + seconds, interval, m_time.frameCount(), false});
}

void DelayedCalls::cancel(ObjectId owner, std::string_view name) {
    for (Call& c : m_calls) {
        if (c.owner == owner && c.name == name) c.done = true;
    }
}

void DelayedCalls::cancelAll(ObjectId owner) {
    for (Call& c : m_calls) {
        if (c.owner == owner) c.done = true;
    }
}

bool DelayedCalls::isScheduled(ObjectId owner, std::string_view name) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& c) { return !c.done && c.owner == owner && c.name == name; });
}

int DelayedCalls::count() const {
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [](const Call& c) { return !c.done; }));
}

void DelayedCalls::runDue(const std::function<bool(ObjectId)>& held) {
    size_t n = m_calls.size();
    for (size_t i = 0; i < n; ++i) {
        if (held && !m_calls[i].done && held(m_calls[i].owner)) {
            m_calls[i].due += m_time.deltaTime();
            continue;
        }
        // Index, not reference: a call may schedule more and grow the vector. The 1e-9 absorbs the
        // rounding noise of summed frame times.
        if (m_calls[i].done || m_calls[i].frame >= m_time.frameCount() || m_time.gameTime() + 1e-9 < m_calls[i].due)
            continue;
        Component* target = detail::resolveComponent(m_calls[i].owner);
        if (!target) {
            m_calls[i].done = true;
            continue;
        }
        if (m_calls[i].interval > 0.0) {
            // Counted from the old due time, not from now, so lateness does not add up; an entry
            // still runs at most once per pass.
            m_calls[i].due += m_calls[i].interval;
        } else {
            m_calls[i].done = true;
        }
        // Copied because the operation may schedule more, and a growing vector would move the
        // entry.
        std::string name = m_calls[i].name;
        TypeRegistry::instance().callOperation(*target, name);
    }
    std::erase_if(m_calls, [](const Call& c) { return c.done; });
}

}  // namespace engine
