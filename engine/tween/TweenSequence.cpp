/*
 * Turns chained building calls into placements on a timeline kept by the current TweenSystem. The
 * handle holds just an id, so appending and joining first look up the sequence's record to learn
 * where to place, then hand the tween or callback to the system, which checks it. With no system
 * or a dead id nothing is placed and the chain simply goes on. The settings forward to Tween and
 * differ in what they return.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

TweenSequence& TweenSequence::append(const Tween& tween) {
    TweenSystem* s = TweenSystem::current();
    // duration is the end of the timeline so far: after a first tween of 0.3 s the next one lands
    // at 0.3.
    if (TweenRecord* r = s ? s->find(m_id) : nullptr) s->place(m_id, tween.id(), r->duration);
    return *this;
}

TweenSequence& TweenSequence::join(const Tween& tween) {
    TweenSystem* s = TweenSystem::current();
    // lastPlacedAt is the place before that tween's own delay was added, so a joined tween does
    // not inherit the delay.
    if (TweenRecord* r = s ? s->find(m_id) : nullptr) s->place(m_id, tween.id(), r->lastPlacedAt);
    return *this;
}

TweenSequence& TweenSequence::insert(float seconds, const Tween& tween) {
    if (TweenSystem* s = TweenSystem::current()) s->place(m_id, tween.id(), seconds);
    return *this;
}

TweenSequence& TweenSequence::appendCallback(std::function<void()> callback) {
    TweenSystem* s = TweenSystem::current();
    if (TweenRecord* r = s ? s->find(m_id) : nullptr) s->placeCallback(m_id, r->duration, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::insertCallback(float seconds, std::function<void()> callback) {
    if (TweenSystem* s = TweenSystem::current()) s->placeCallback(m_id, seconds, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::appendInterval(float seconds) {
    if (TweenSystem* s = TweenSystem::current()) s->appendInterval(m_id, seconds);
    return *this;
}

// The settings of Tween, returning the sequence so that building can go on.
TweenSequence& TweenSequence::delay(float seconds) {
    Tween::delay(seconds);
    return *this;
}
TweenSequence& TweenSequence::loops(int count) {
    // The system replays a sequence by rewinding its items and running forward again, so it takes
    // no loop type here.
    Tween::loops(count, LoopType::Restart);
    return *this;
}
TweenSequence& TweenSequence::physicsStep() {
    Tween::physicsStep();
    return *this;
}
TweenSequence& TweenSequence::realTime(bool on) {
    Tween::realTime(on);
    return *this;
}
TweenSequence& TweenSequence::autoKill(bool on) {
    Tween::autoKill(on);
    return *this;
}
TweenSequence& TweenSequence::link(const GameObject* owner) {
    Tween::link(owner);
    return *this;
}
TweenSequence& TweenSequence::link(const Component* owner) {
    Tween::link(owner);
    return *this;
}
TweenSequence& TweenSequence::onUpdate(std::function<void()> callback) {
    Tween::onUpdate(std::move(callback));
    return *this;
}
TweenSequence& TweenSequence::onComplete(std::function<void()> callback) {
    Tween::onComplete(std::move(callback));
    return *this;
}
TweenSequence& TweenSequence::paused() {
    Tween::pause();
    return *this;
}

}  // namespace engine
