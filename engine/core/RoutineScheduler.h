#pragma once
// Runs the timed sequences of every component. The frame loop calls runDue() in its sequence phase
// and runEndOfFrame() after rendering. Sequences started while a pass runs are first looked at in
// the next pass; each resumes at most once per pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

namespace engine {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a sequence owned by the component `owner`: it runs now up to its first wait.
    RoutineHandle start(ObjectId owner, Routine routine);
    /// Stops a sequence (and any sequence it is running to its end). Safe on ended handles.
    void stop(RoutineHandle handle);
    /// Stops every sequence of one owner.
    void stopAll(ObjectId owner);
    bool isRunning(RoutineHandle handle) const;
    /// Number of sequences not yet ended.
    int runningCount() const;

    // Frame phases
    /// Resumes every sequence whose wait is over. Sequences whose owner `held` says is held do
    /// not advance: their waits stand still (a wait of seconds ends that much later).
    void runDue(const std::function<bool(ObjectId)>& held = {});
    void runEndOfFrame();

    /// Used by `co_await child()`: starts the child under the parent's owner. Returns whether the
    /// parent must suspend (false when the child ended at once).
    bool startChild(Routine::Handle parent, Routine child);

private:
    struct Entry {
        std::uint64_t id = 0;
        ObjectId owner;
        Routine::Handle handle;
        std::int64_t armedFrame = 0;
        double until = 0.0;
        bool running = false;
        bool stopRequested = false;
        bool done = false;
    };

    Entry* find(std::uint64_t id) const;
    Entry& add(ObjectId owner, Routine routine);
    void resume(Entry& e);
    void arm(Entry& e);
    bool isDue(const Entry& e) const;
    void finish(Entry& e);
    void compact();

    const Time& m_time;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::uint64_t m_nextId = 1;
    int m_passDepth = 0;
};

}  // namespace engine
