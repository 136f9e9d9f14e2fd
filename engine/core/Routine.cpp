/*
 * Handles ownership of coroutine frames and builds the waits a sequence can suspend on. A Routine
 * owns its frame until release hands it to the scheduler. A wait is only a description: awaiting
 * it stores it in the promise, and the scheduler reads it from there once the coroutine has
 * suspended.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // No exception crosses the frame loop: the sequence ends here with a log line.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        Log::error("timed sequence failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner and would leak if it were simply overwritten.
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// Leaves this Routine empty, so its destructor won't destroy the frame the caller now owns.
Routine::Handle Routine::release() {
    Handle h = m_handle;
    m_handle = nullptr;
    return h;
}

// The child runs inside this call. False means it has nothing left to wait for, and the parent
// then carries on without suspending.
bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    return World::current().routines().startChild(parent, std::move(child));
}

WaitAwaiter waitSeconds(double seconds) { return WaitAwaiter{Wait{Wait::Kind::GameSeconds, seconds, {}, 0}}; }
WaitAwaiter waitRealSeconds(double seconds) { return WaitAwaiter{Wait{Wait::Kind::RealSeconds, seconds, {}, 0}}; }
WaitAwaiter nextFrame() { return WaitAwaiter{Wait{Wait::Kind::NextFrame, 0.0, {}, 0}}; }
WaitAwaiter endOfFrame() { return WaitAwaiter{Wait{Wait::Kind::EndOfFrame, 0.0, {}, 0}}; }
WaitAwaiter waitUntil(std::function<bool()> condition) {
    return WaitAwaiter{Wait{Wait::Kind::Condition, 0.0, std::move(condition), 0}};
}
WaitAwaiter waitFor(RoutineHandle handle) { return WaitAwaiter{Wait{Wait::Kind::Sequence, 0.0, {}, handle.id}}; }

}  // namespace engine
