#pragma once
// Hands ad network SDK events that arrive on other threads to the main loop. post() is safe from
// any thread; the queued calls run, in order, at the very start of the next frame, before any
// game code of that frame. The ad manager registers the system for as long as it lives.

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/System.h"

class AdEventQueue final : public engine::System {
public:
    /// Queues `event` to run on the main thread at the start of the next frame. Any thread.
    static void post(std::function<void()> event);
    /// Calls queued and not yet run.
    static std::size_t pendingCount();

    /// Runs what was queued before this frame began (events posted meanwhile wait a frame).
    void frameStart() override;
    /// Before every other system of the frame start.
    int order() const override { return -1000; }

private:
    static std::mutex& mutex();
    static std::vector<std::function<void()>>& queue();
};
