/*
 * Collects calls from any thread in one process-wide list behind a mutex and runs them in posting
 * order at frame start.
 */
#include "game/ads/AdEventQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

std::mutex& AdEventQueue::mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& AdEventQueue::queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

void AdEventQueue::post(std::function<void()> event) {
    std::lock_guard lock(mutex());
    queue().push_back(std::move(event));
}

std::size_t AdEventQueue::pendingCount() {
    std::lock_guard lock(mutex());
    return queue().size();
}

void AdEventQueue::frameStart() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex());
        // The swap empties the queue under the lock, and the events run after its release. An
        // event can therefore post another without deadlock.
        batch.swap(queue());
    }
    for (auto& event : batch) {
        // An SDK event handler must not take the frame loop down with it.
        try {
            event();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("ads: an SDK event handler failed: ") + e.what());
        } catch (...) {
            engine::Log::error("ads: an SDK event handler failed");
        }
    }
}
