#pragma once
// A timeline of tweens and callbacks that plays as one tween. Tweens are appended (one after the
// other), joined (with the one appended last), or inserted at a time; callbacks and intervals go at
// the end. A tween placed in a sequence keeps its own ease and delay (the delay shifts its place),
// is controlled by the sequence alone, and reads its start value when the sequence reaches it.
// A tween's settings are read when it is placed, so give them first. A sequence plays at once
// unless paused; it is built before it first advances.
//
//   engine::tweenSequence()
//       .append(engine::tweenMoveZ(ball, hop.z, seconds).ease(zCurve))
//       .join(engine::tweenMoveY(ball, hop.y, seconds).ease(yCurve))
//       .appendCallback([] { vibrate(); });

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    explicit TweenSequence(TweenId id) : Tween(id) {}

    // Building
    /// After everything placed so far.
    TweenSequence& append(const Tween& tween);
    /// At the same start as the tween appended (or inserted) last.
    TweenSequence& join(const Tween& tween);
    /// At `seconds` from the sequence's start.
    TweenSequence& insert(float seconds, const Tween& tween);
    /// A call at the end of everything placed so far.
    TweenSequence& appendCallback(std::function<void()> callback);
    /// A call at `seconds` from the start.
    TweenSequence& insertCallback(float seconds, std::function<void()> callback);
    /// An empty stretch of `seconds` at the end.
    TweenSequence& appendInterval(float seconds);

    // Settings of the whole sequence (as on Tween; loops restart the sequence)
    TweenSequence& delay(float seconds);
    TweenSequence& loops(int count);
    TweenSequence& physicsStep();
    TweenSequence& realTime(bool on = true);
    TweenSequence& autoKill(bool on);
    TweenSequence& link(const GameObject* owner);
    TweenSequence& link(const Component* owner);
    TweenSequence& onUpdate(std::function<void()> callback);
    TweenSequence& onComplete(std::function<void()> callback);
    /// A paused sequence waits for play().
    TweenSequence& paused();
};

}  // namespace engine
