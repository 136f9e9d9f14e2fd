/*
 * Carries out the calls made on a tween handle by looking up its id in the current TweenSystem.
 * Settings and the pause flag are written straight into the record found there, while kill,
 * complete, restart and the change of update step are passed to the system. When there is no
 * system or no record, setters do nothing and queries answer false or 0, so a handle may outlive
 * its tween.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Curve.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Looked up afresh on each call; no method here keeps the pointer after it returns.
TweenRecord* recordOf(TweenId id) {
    TweenSystem* s = TweenSystem::current();
    return s ? s->find(id) : nullptr;
}

}  // namespace

Tween& Tween::ease(Ease ease) {
    if (TweenRecord* r = recordOf(m_id)) {
        if (r->isSequence) {
            Log::warning("a sequence has no ease of its own; its tweens keep theirs");
        } else {
            r->ease = ease;
            // Drops a curve set earlier, so the latest ease call wins.
            r->curve.reset();
        }
    }
    return *this;
}

Tween& Tween::ease(const Curve& curve) {
    if (TweenRecord* r = recordOf(m_id)) {
        if (r->isSequence) {
            Log::warning("a sequence has no ease of its own; its tweens keep theirs");
        } else if (curve.empty()) {
            Log::warning("a curve without keys cannot be an ease; the tween keeps its ease");
        } else {
            // The record gets its own copy, so the caller's curve may change or go away. Empty
            // curves are refused above because they evaluate to 0 at any progress.
            r->curve = std::make_unique<Curve>(curve);
        }
    }
    return *this;
}

Tween& Tween::delay(float seconds) {
    // Written so that NaN, which fails the comparison, becomes 0 like a negative delay.
    if (TweenRecord* r = recordOf(m_id)) r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (TweenRecord* r = recordOf(m_id)) {
        if (!r->parent.isNull() && count < 0) {
            Log::warning("a tween inside a sequence cannot loop forever; loops() is ignored");
            return *this;
        }
        // Any negative count is stored as -1, meaning forever, and 0 counts as one run: -5 becomes
        // -1, 0 becomes 1, 3 stays 3.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::physicsStep() {
    if (TweenSystem* s = TweenSystem::current()) s->setUpdate(m_id, TweenUpdate::PhysicsStep);
    return *this;
}

Tween& Tween::realTime(bool on) {
    if (TweenRecord* r = recordOf(m_id)) r->realTime = on;
    return *this;
}

Tween& Tween::autoKill(bool on) {
    if (TweenRecord* r = recordOf(m_id)) r->autoKill = on;
    return *this;
}

Tween& Tween::link(const GameObject* owner) {
    // Only the object's id is set, with the component's left empty; a null owner clears the link.
    if (TweenRecord* r = recordOf(m_id)) r->link = {owner ? owner->id() : ObjectId{}, ObjectId{}};
    return *this;
}

Tween& Tween::link(const Component* owner) {
    if (TweenRecord* r = recordOf(m_id)) {
        r->link = owner ? TweenTarget{owner->gameObject().id(), owner->id()} : TweenTarget{};
    }
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    if (TweenRecord* r = recordOf(m_id)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (TweenRecord* r = recordOf(m_id)) r->onComplete = std::move(callback);
    return *this;
}

void Tween::kill() {
    if (TweenSystem* s = TweenSystem::current()) s->kill(m_id);
}

void Tween::complete() {
    if (TweenSystem* s = TweenSystem::current()) s->complete(m_id);
}

void Tween::pause() {
    if (TweenRecord* r = recordOf(m_id)) r->paused = true;
}

void Tween::play() {
    // Clears only the pause flag. A completed tween stays completed, so isPlaying still answers
    // false for it.
    if (TweenRecord* r = recordOf(m_id)) r->paused = false;
}

void Tween::restart() {
    if (TweenSystem* s = TweenSystem::current()) s->restart(m_id);
}

bool Tween::alive() const { return recordOf(m_id) != nullptr; }

bool Tween::isPlaying() const {
    const TweenRecord* r = recordOf(m_id);
    return r && !r->paused && !r->completed;
}

bool Tween::isComplete() const {
    const TweenRecord* r = recordOf(m_id);
    // True only while the record still exists; once it is gone this answers false, even for a
    // tween that ran to its end.
    return r && r->completed;
}

float Tween::elapsed() const {
    const TweenRecord* r = recordOf(m_id);
    return r ? r->elapsed : 0.0f;
}

float Tween::duration() const {
    const TweenRecord* r = recordOf(m_id);
    return r ? r->duration : 0.0f;
}

}  // namespace engine
