#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence runs at once up to its first
// wait, then resumes on later frames when its wait is over:
//
//   engine::Routine Door::open() {
//       co_await engine::waitSeconds(0.5);   // game time: stops while the time scale is 0
//       co_await engine::nextFrame();
//       co_await slide();                    // another sequence, run to its end
//   }
//   startRoutine(open());
//
// A sequence stops when its owner is destroyed or its object deactivated, or by its handle.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

/// What a suspended sequence waits for.
struct Wait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Sequence };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;             // GameSeconds, RealSeconds: how long
    std::function<bool()> condition;  // Condition: resume once true
    std::uint64_t sequence = 0;       // Sequence: id of the sequence to wait for
};

/// Names a running sequence; stays valid (and harmless) after the sequence ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool isNull() const { return id == 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Wait wait;             // set by the awaiter the sequence suspended on
        std::uint64_t id = 0;  // the scheduler's id, once started
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release();
    bool valid() const { return static_cast<bool>(m_handle); }

    /// `co_await other()` inside a sequence runs `other` to its end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle m_handle;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

/// Awaiter for every kind of wait: records the wait in the suspended sequence's promise.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// The waits
/// Resumes on the first frame at which `seconds` of game time have passed.
WaitAwaiter waitSeconds(double seconds);
/// Resumes on the first frame at which `seconds` of real time have passed (ignores the time scale).
WaitAwaiter waitRealSeconds(double seconds);
/// Resumes in the next frame's sequence phase.
WaitAwaiter nextFrame();
/// Resumes at the end of the current frame, after rendering.
WaitAwaiter endOfFrame();
/// Resumes on the first later frame at which `condition` is true.
WaitAwaiter waitUntil(std::function<bool()> condition);
/// Resumes once the sequence named by `handle` has ended (at once if it already has).
WaitAwaiter waitFor(RoutineHandle handle);

}  // namespace engine
