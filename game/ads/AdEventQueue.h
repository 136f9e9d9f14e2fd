#pragma once
// Hands ad network SDK events that arrive on other threads to the main loop. post() is safe from
// any thread; the queued calls run, in order, at the very start of the next frame, before any
// game code of that frame. The ad manager registers the system for as long as it lives.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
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
    engine::SystemOrder order() const override { return engine::SystemOrder::AdEvents; }

private:
    static std::mutex& mutex();
    static std::vector<std::function<void()>>& queue();
};

/// Runs `event` now when called on the main thread, else queues it for the main loop.
inline void runOnMainThread(std::thread::id mainThread, std::function<void()> event) {
    if (std::this_thread::get_id() == mainThread) {
        event();
    } else {
        AdEventQueue::post(std::move(event));
    }
}

/// Wraps an SDK event handler of an adapter so that it runs on the main thread (an event raised on
/// another thread goes through the queue) and not at all once the adapter is gone. `handler` is
/// called as handler(adapter, args...).
template <class... Args, class T, class F>
std::function<void(Args...)> onMainThread(std::weak_ptr<T> owner, std::thread::id mainThread, F handler) {
    return [owner, handler, mainThread](Args... args) {
        runOnMainThread(mainThread, [owner, handler, args...] {
            if (auto me = owner.lock()) handler(*me, args...);
        });
    };
}
