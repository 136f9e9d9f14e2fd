#pragma once
// Handle of one tween (or, through TweenSequence, of a sequence). A handle is an id: once its
// tween has ended or been killed every call on it is harmless and does nothing. Settings chain
// and are meant to be given before the tween starts:
//
//   engine::tweenScale(ball, 2.0f, 0.3f).ease(mergeCurve).physicsStep().onComplete([this] { grown(); });

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Component;
class Curve;
class GameObject;

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t serial = 0;  // 0 = no tween

    bool isNull() const { return serial == 0; }
    bool operator==(const TweenId&) const = default;
};

/// What a tween does when it reaches the end of a loop and has loops left.
enum class LoopType {
    Restart,  // jumps back to the start value
    Yoyo,     // runs back to the start value, then forward again
};

/// What advances a tween.
enum class TweenUpdate {
    Frame,        // once per frame, after the sequences and delayed calls
    PhysicsStep,  // by 0.02 s in every physics step, before the simulation
};

class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : m_id(id) {}

    // Settings (chainable)
    /// A named ease (default OutQuad).
    Tween& ease(Ease ease);
    /// A curve as the ease, evaluated at the progress from 0 to 1. An empty curve is ignored (logged).
    Tween& ease(const Curve& curve);
    /// Seconds to wait before starting; the start value is read when the wait is over.
    Tween& delay(float seconds);
    /// How many times to run (-1 = until killed) and how each loop begins.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    /// Advances in physics steps instead of frames (always game time).
    Tween& physicsStep();
    /// A frame tween that runs in real time: the time scale does not slow or stop it.
    Tween& realTime(bool on = true);
    /// Whether the tween is removed once complete (default true). A kept tween can be restarted.
    Tween& autoKill(bool on);
    /// Ties the tween to one more object or component: when it is destroyed the tween stops quietly.
    Tween& link(const GameObject* owner);
    Tween& link(const Component* owner);
    /// Runs after every advance, once the new value is written.
    Tween& onUpdate(std::function<void()> callback);
    /// Runs when the tween reaches its end (or is completed by complete()), never on kill.
    Tween& onComplete(std::function<void()> callback);

    // Control
    /// Stops now without completion; the value stays where it is.
    void kill();
    /// Jumps to the end value and runs the completion now.
    void complete();
    void pause();
    void play();
    /// Back to the start (the start value read at its first start) and playing; also after completion
    /// of a tween that is not auto-killed.
    void restart();

    // State
    /// The tween exists: not killed, and not removed after completion.
    bool alive() const;
    bool isPlaying() const;
    bool isComplete() const;
    /// Seconds run, without the delay, over all loops.
    float elapsed() const;
    /// Seconds of one loop.
    float duration() const;

    TweenId id() const { return m_id; }
    bool operator==(const Tween& other) const { return m_id == other.m_id; }

protected:
    TweenId m_id;
};

}  // namespace engine
