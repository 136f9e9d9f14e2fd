/*
 * Keeps the records of tweens and sequences and moves them forward in two run lists, one per frame
 * and one per physics step. A pass adds the time step to each listed record through advance(),
 * which waits out the delay and calls moveTo(); that applies the eased value or walks a sequence's
 * items, which go through moveTo() again. User callbacks may kill, complete or create tweens at
 * any moment, so killing just marks a record, and its slot is recycled once m_depth is back to
 * zero. Code that runs callbacks must therefore raise m_depth and check alive afterwards.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Tolerance of time comparisons: 15 physics steps of 0.02 s must finish a 0.3 s tween even though
// the float sum falls a hair short.
constexpr float kEpsilon = 1e-5f;

// User code runs through here so that one throwing callback neither stops the pass nor skips the
// lines that lower m_depth and clear busy; a depth left raised would keep killed records from
// being recycled.
template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("exception in a tween ") + what + ": " + e.what());
    } catch (...) {
        Log::error(std::string("unknown exception in a tween ") + what);
    }
}

void call(const std::function<void()>& callback, const char* what) {
    if (callback) guarded(what, callback);
}

// Index into m_runList.
size_t slot(TweenUpdate u) { return u == TweenUpdate::Frame ? 0 : 1; }

}  // namespace

// The component decides when one is named: destroying it ends the tween even while its object
// lives on. An unset target counts as alive, so tweens without one keep running.
bool TweenTarget::alive() const {
    if (!component.isNull()) return detail::resolveComponent(component) != nullptr;
    if (!object.isNull()) return detail::resolveObject(object) != nullptr;
    return true;
}

// Registration is what lets current() find this system. The destructor uses the world again, so
// the world must outlive the system.
TweenSystem::TweenSystem(World& world) : m_world(world) { m_world.addSystem(this); }

TweenSystem::~TweenSystem() { m_world.removeSystem(this); }

TweenSystem* TweenSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->findSystem<TweenSystem>() : nullptr;
}

// ---------------------------------------------------------------- records

TweenId TweenSystem::allocate() {
    // A recycled slot gets a fresh serial below, so handles to its former tween no longer match.
    // Records are held by pointer, so references to them stay valid when m_records grows.
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
        *m_records[index] = TweenRecord{};
    } else {
        index = static_cast<std::uint32_t>(m_records.size());
        m_records.push_back(std::make_unique<TweenRecord>());
    }
    TweenRecord& r = *m_records[index];
    r.id = {index, m_nextSerial++};
    r.alive = true;
    ++m_aliveCount;
    return r.id;
}

// Index and serial must both match and the record must be alive. A killed record is therefore
// invisible at once, though its contents remain until flushFreed().
TweenRecord* TweenSystem::find(TweenId id) {
    if (id.isNull() || id.index >= m_records.size()) return nullptr;
    TweenRecord* r = m_records[id.index].get();
    return r->id == id && r->alive ? r : nullptr;
}

const TweenRecord* TweenSystem::find(TweenId id) const { return const_cast<TweenSystem*>(this)->find(id); }

// When the update kind has changed, the entry in the old list is left there; runPass() drops it
// because listedIn no longer matches.
void TweenSystem::list(TweenRecord& r) {
    if (r.listed && r.listedIn == r.update) return;
    r.listed = true;
    r.listedIn = r.update;
    m_runList[slot(r.update)].push_back(r.id);
}

TweenId TweenSystem::create(std::unique_ptr<TweenValue> value, float seconds, const TweenTarget& target) {
    TweenId id = allocate();
    TweenRecord& r = *m_records[id.index];
    r.value = std::move(value);
    // A negative duration becomes 0; such a tween reaches its end at its first advance.
    r.duration = std::max(0.0f, seconds);
    r.target = target;
    list(r);
    return id;
}

TweenId TweenSystem::createSequence() {
    TweenId id = allocate();
    TweenRecord& r = *m_records[id.index];
    r.isSequence = true;
    list(r);
    return id;
}

// alive is cleared before the children are visited. The callbacks and the value stay intact for
// now, as one of them may be what is running at this moment.
void TweenSystem::killRecord(TweenRecord& r) {
    if (!r.alive) return;
    r.alive = false;
    --m_aliveCount;
    for (const SequenceItem& item : r.items) {
        if (TweenRecord* child = find(item.tween)) killRecord(*child);
    }
    m_killed.push_back(r.id.index);
}

void TweenSystem::flushFreed() {
    // Records are reused only when no tween code is on the stack, so nothing refers to a freed one.
    if (m_depth > 0) return;
    for (std::uint32_t index : m_killed) {
        TweenRecord& r = *m_records[index];
        r.value.reset();
        r.curve.reset();
        r.onUpdate = nullptr;
        r.onComplete = nullptr;
        r.items.clear();
        m_freeSlots.push_back(index);
    }
    m_killed.clear();
}

// ---------------------------------------------------------------- control

TweenRecord* TweenSystem::standalone(TweenId id, const char* action) {
    TweenRecord* r = find(id);
    if (r && !r->parent.isNull()) {
        Log::warning(std::string("a tween inside a sequence follows its sequence; ") + action + "() on it is ignored");
        return nullptr;
    }
    return r;
}

void TweenSystem::kill(TweenId id) {
    if (TweenRecord* r = standalone(id, "kill")) killRecord(*r);
    flushFreed();
}

void TweenSystem::complete(TweenId id) {
    if (TweenRecord* r = standalone(id, "complete")) completeNow(*r);
    flushFreed();
}

void TweenSystem::completeNow(TweenRecord& r) {
    if (!r.alive || r.completed) return;
    if (r.busy) {
        // Asked from one of its own callbacks: it completes as soon as that advance returns.
        r.completeRequested = true;
        return;
    }
    // Completion would write to a destroyed object, so the tween is dropped without its callback.
    if (!targetsAlive(r)) {
        killRecord(r);
        return;
    }
    ++m_depth;
    r.busy = true;
    // Completing skips whatever is left of the delay.
    r.delayElapsed = r.delay;
    if (!r.started) begin(r);
    if (r.loops < 0) {
        // An endless tween ends at the end of its current loop, on a forward pass.
        int loop = r.duration > 0.0f ? static_cast<int>(std::floor(r.elapsed / r.duration)) + 1 : 1;
        // Loops are counted from 1 and the even ones run backwards. With 0.5 s loops and 0.7 s
        // elapsed, loop is 2, so it becomes 3 and the tween ends at its end value.
        if (r.loopType == LoopType::Yoyo && !r.isSequence && loop % 2 == 0) ++loop;
        r.loops = std::max(loop, r.isSequence ? r.loopIndex + 1 : 1);
    }
    // The loop count is finite by now, so this takes the path of a normal finish, with the update
    // callback and then the completion.
    moveTo(r, r.totalDuration());
    r.busy = false;
    --m_depth;
}

void TweenSystem::restart(TweenId id) {
    TweenRecord* r = standalone(id, "restart");
    if (!r) return;
    ++m_depth;
    if (r->isSequence) {
        rewindItems(*r);
    } else if (r->started && r->value) {
        // Puts the value back right away. A tween that never started has no start value to go back
        // to, hence the check; started stays set, so the value read first is used again.
        guarded("value", [&] { r->value->apply(fractionAt(*r, 0.0f)); });
    }
    r->elapsed = 0.0f;
    r->delayElapsed = 0.0f;
    r->cursor = 0.0f;
    r->loopIndex = 0;
    r->completed = false;
    r->completeRequested = false;
    r->paused = false;
    --m_depth;
    // A completed tween has left its run list and must be entered again; completed has to be
    // cleared first or the next pass would drop it.
    list(*r);
    flushFreed();
}

void TweenSystem::setUpdate(TweenId id, TweenUpdate update) {
    TweenRecord* r = find(id);
    if (!r) return;
    r->update = update;
    // Items of a sequence and completed tweens stay out of the run lists; for them just the
    // setting changes.
    if (r->parent.isNull() && !r->completed) list(*r);
}

void TweenSystem::killAll() {
    for (auto& r : m_records) {
        if (r->alive) killRecord(*r);
    }
    flushFreed();
}

// Looks into the items as well, at any nesting, so a sequence counts as belonging to each object
// its tweens touch.
bool TweenSystem::refersTo(const TweenRecord& r, ObjectId id) const {
    if (r.target.refersTo(id) || r.link.refersTo(id)) return true;
    for (const SequenceItem& item : r.items) {
        if (const TweenRecord* child = find(item.tween); child && refersTo(*child, id)) return true;
    }
    return false;
}

int TweenSystem::killTweensOf(const GameObject& object, bool complete) { return stopTweensOf(object.id(), complete); }

int TweenSystem::killTweensOf(const Component& component, bool complete) {
    return stopTweensOf(component.id(), complete);
}

int TweenSystem::stopTweensOf(ObjectId id, bool complete) {
    int stopped = 0;
    // By index and up to the present size: completion callbacks may make new tweens.
    size_t n = m_records.size();
    // The raised depth keeps killed records intact through the loop, although kill() and
    // complete() called from callbacks flush on their own.
    ++m_depth;
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = *m_records[i];
        // An item is reached through its outermost sequence, which is stopped as a whole and
        // counted once.
        if (!r.alive || !r.parent.isNull() || !refersTo(r, id)) continue;
        ++stopped;
        if (complete) {
            completeNow(r);
            if (r.busy) continue;  // asked from its own callback: it completes when that returns
        }
        // Completion leaves a tween with autoKill off alive, so it is removed here.
        if (r.alive) killRecord(r);
    }
    --m_depth;
    flushFreed();
    return stopped;
}

// ---------------------------------------------------------------- sequences

TweenRecord* TweenSystem::editableSequence(TweenId sequence) {
    TweenRecord* s = find(sequence);
    if (!s || !s->isSequence) {
        if (s) Log::warning("only a sequence takes tweens, callbacks and intervals");
        return nullptr;
    }
    // A sequence still waiting out its delay has not started and can still be added to.
    if (s->started || s->elapsed > 0.0f || s->completed) {
        Log::warning("a sequence is built before it first advances; the addition is ignored");
        return nullptr;
    }
    return s;
}

void TweenSystem::place(TweenId sequence, TweenId tween, float seconds) {
    TweenRecord* s = editableSequence(sequence);
    TweenRecord* t = find(tween);
    if (!s || !t) {
        if (s && !tween.isNull()) Log::warning("a killed or finished tween cannot be placed in a sequence");
        return;
    }
    if (t == s || !t->parent.isNull() || t->started || t->elapsed > 0.0f || t->completed) {
        Log::warning("a tween goes into one sequence, before it starts; the addition is ignored");
        return;
    }
    // Its total duration is infinite, which would leave the sequence without an end.
    if (t->loops < 0) {
        Log::warning("a tween that loops forever cannot be placed in a sequence");
        return;
    }
    t->parent = sequence;
    // The delay turns into part of the position: placed at 0.5 with a delay of 0.2 and a duration
    // of 0.3, the tween starts at 0.7 and the sequence lasts at least until 1.0, while a later
    // join() still goes to 0.5.
    float at = std::max(0.0f, seconds) + t->delay;
    t->delay = 0.0f;
    t->delayElapsed = 0.0f;
    s->items.push_back({at, tween, nullptr, false});
    s->lastPlacedAt = std::max(0.0f, seconds);
    s->duration = std::max(s->duration, at + t->totalDuration());
}

void TweenSystem::placeCallback(TweenId sequence, float seconds, std::function<void()> callback) {
    TweenRecord* s = editableSequence(sequence);
    if (!s) return;
    float at = std::max(0.0f, seconds);
    s->items.push_back({at, TweenId{}, std::move(callback), false});
    s->duration = std::max(s->duration, at);
}

void TweenSystem::appendInterval(TweenId sequence, float seconds) {
    // Only the end moves. No item is added and lastPlacedAt stays, so join() after an interval
    // still meets the last placed tween.
    if (TweenRecord* s = editableSequence(sequence)) s->duration += std::max(0.0f, seconds);
}

void TweenSystem::rewindItems(TweenRecord& seq) {
    // Back to front, so that of two tweens of one value the earliest one's start value wins.
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
        it->done = false;
        TweenRecord* child = find(it->tween);
        if (!child) continue;
        if (child->isSequence) {
            rewindItems(*child);
        } else if (child->started && child->value) {
            guarded("value", [&] { child->value->apply(fractionAt(*child, 0.0f)); });
        }
        // started is left set, so the next loop runs from the start values already read and does
        // not call the getters again.
        child->elapsed = 0.0f;
        child->cursor = 0.0f;
        child->loopIndex = 0;
        child->completed = false;
    }
    seq.cursor = 0.0f;
}

void TweenSystem::runItemsTo(TweenRecord& seq, float local) {
    // Steps from one event (a start, an end, a callback) to the next, so that everything on the
    // timeline happens in time order however long the step; events at one time go in the order
    // they were placed.
    while (true) {
        float cur = seq.cursor;
        float next = local;
        for (const SequenceItem& item : seq.items) {
            if (item.done) continue;
            // An item not yet reached offers its start as the next event, a running one its end.
            // From 0 to 0.5 with a tween of 0.3 s at 0 and a callback at 0.3, the first stop is
            // 0.3, where the tween finishes and then the callback runs; the second is 0.5.
            float candidate = item.at;
            if (!item.tween.isNull() && item.at <= cur + kEpsilon) {
                const TweenRecord* child = find(item.tween);
                if (!child) continue;
                candidate = item.at + child->totalDuration();
            }
            if (candidate > cur + kEpsilon) next = std::min(next, candidate);
        }
        seq.cursor = next;
        // No items can be added meanwhile, because the sequence is marked started before it runs.
        // A callback may kill the sequence, though, so alive is checked after each item.
        for (size_t i = 0; i < seq.items.size(); ++i) {
            SequenceItem& item = seq.items[i];
            if (item.done || item.at > next + kEpsilon) continue;
            if (item.tween.isNull()) {
                item.done = true;
                call(item.callback, "callback");
            } else if (TweenRecord* child = find(item.tween)) {
                // The clamp keeps the item's clock within its own length when the stop lies past
                // its end.
                moveTo(*child, std::clamp(next - item.at, 0.0f, child->totalDuration()));
                if (child->completed) item.done = true;
            }
            if (!seq.alive) return;
        }
        if (next + kEpsilon >= local) return;
    }
}

void TweenSystem::moveSequence(TweenRecord& r, float time) {
    float total = r.totalDuration();
    // Without length the loop below would never get past an endless sequence, so the items at 0
    // run once per call.
    if (r.duration <= 0.0f) {
        runItemsTo(r, 0.0f);
        r.elapsed = time;
        return;
    }
    while (r.alive) {
        float loopStart = r.duration * static_cast<float>(r.loopIndex);
        // Loops before the last are run to their end and rewound, the last is not, so the final
        // values stay. With 1 s loops, three of them and time 2.5, two full loops run and the
        // third goes to 0.5.
        bool lastLoop = r.loops >= 0 && r.loopIndex + 1 >= r.loops;
        if (lastLoop || time + kEpsilon < loopStart + r.duration) {
            runItemsTo(r, std::min(time - loopStart, r.duration));
            r.elapsed = std::min(time, total);
            return;
        }
        runItemsTo(r, r.duration);
        if (!r.alive) return;
        ++r.loopIndex;
        rewindItems(r);
    }
}

// ---------------------------------------------------------------- advancing

float TweenSystem::fractionAt(const TweenRecord& r, float time) const {
    // These values serve a tween of zero length, which is at the end of its last loop.
    float k = 1.0f;
    int loop = r.loops < 0 ? 0 : r.loops - 1;
    if (r.duration > 0.0f) {
        if (r.loops >= 0 && time + kEpsilon >= r.totalDuration()) {
            k = 1.0f;
        } else {
            // Splits the time into finished loops and the part within the current one. With 0.5 s
            // loops, time 0.6 gives loop 1 and k 0.2, which a yoyo turns into 0.8.
            float loops = std::max(0.0f, time) / r.duration;
            float whole = std::floor(loops);
            loop = static_cast<int>(whole);
            k = std::min(loops - whole, 1.0f);
        }
    }
    // Turned round before easing, so the way back retraces the same values. A yoyo of two loops
    // thus ends at its start value.
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) k = 1.0f - k;
    return r.curve ? r.curve->evaluate(k) : evaluateEase(r.ease, k);
}

void TweenSystem::begin(TweenRecord& r) {
    r.started = true;
    if (r.value) guarded("value", [&] { r.value->begin(); });
}

void TweenSystem::finish(TweenRecord& r) {
    // Set before the callback, so complete() called from inside it does nothing. An item of a
    // sequence is not killed here, since the sequence may rewind it for another loop.
    r.completed = true;
    call(r.onComplete, "completion");
    if (r.alive && r.parent.isNull() && r.autoKill) killRecord(r);
}

// Brings a record to an absolute time since its start. The order is value, update callback,
// completion, with alive checked in between because any of them may kill the record.
void TweenSystem::moveTo(TweenRecord& r, float time) {
    if (!r.alive) return;
    float total = r.totalDuration();
    bool finishing = r.loops >= 0 && time + kEpsilon >= total;
    if (finishing) time = total;
    if (!r.started) begin(r);
    if (r.isSequence) {
        moveSequence(r, time);
    } else {
        // An endless tween keeps its clock within two loops (a yoyo's there and back).
        if (r.loops < 0 && r.duration > 0.0f && time >= 2.0f * r.duration) {
            // With 0.5 s loops a time of 1.1 becomes 0.1. Wrapping at one loop would lose which
            // way a yoyo is running.
            time = std::fmod(time, 2.0f * r.duration);
        }
        r.elapsed = time;
        if (r.value) guarded("value", [&] { r.value->apply(fractionAt(r, time)); });
    }
    if (!r.alive) return;
    call(r.onUpdate, "update");
    if (r.alive && finishing && !r.completed) finish(r);
}

bool TweenSystem::isHeld(const TweenRecord& r) const {
    // Spares the two lookups per tween while nothing in the world is held.
    if (!m_world.anyHeld()) return false;
    return m_world.isHeldId(r.target.object) || m_world.isHeldId(r.link.object);
}

// One destroyed target among the items is enough to end the whole sequence.
bool TweenSystem::targetsAlive(const TweenRecord& r) const {
    if (!r.target.alive() || !r.link.alive()) return false;
    for (const SequenceItem& item : r.items) {
        if (const TweenRecord* child = find(item.tween); child && !targetsAlive(*child)) return false;
    }
    return true;
}

void TweenSystem::advance(TweenRecord& r, float dt) {
    // While busy is set, completeNow() just records the request, so a callback cannot re-enter
    // moveTo() on its own record.
    r.busy = true;
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += dt;
        if (r.delayElapsed + kEpsilon < r.delay) {
            r.busy = false;
            return;
        }
        // Time beyond the delay goes to the tween: a delay of 0.05 s with steps of 0.02 s ends in
        // the third step, and 0.01 s is carried over.
        dt = std::max(0.0f, r.delayElapsed - r.delay);
        r.delayElapsed = r.delay;
    }
    moveTo(r, r.elapsed + dt);
    r.busy = false;
    // Carries out a complete() asked for during moveTo(), unless the tween ended or died in the
    // meantime.
    if (r.alive && r.completeRequested && !r.completed) {
        r.completeRequested = false;
        completeNow(r);
    }
}

void TweenSystem::runPass(TweenUpdate which, float step) {
    std::vector<TweenId>& list = m_runList[slot(which)];
    const Time& time = m_world.time();
    ++m_depth;
    // Tweens listed while the pass runs (made by callbacks) wait for the next pass.
    size_t n = list.size();
    size_t kept = 0;
    // Walks by index because callbacks may append to this list. Entries that stay are moved
    // towards the front, keeping their order.
    for (size_t i = 0; i < n; ++i) {
        TweenId id = list[i];
        TweenRecord* r = find(id);
        if (!r || !r->listed || r->listedIn != which) continue;  // gone, or moved to the other list
        // A tween placed in a sequence was listed when it was made and leaves the list here; its
        // sequence advances it from then on.
        if (!r->parent.isNull() || r->completed) {
            r->listed = false;
            continue;
        }
        if (!targetsAlive(*r)) {
            killRecord(*r);
            continue;
        }
        float dt =
            which == TweenUpdate::PhysicsStep ? step : (r->realTime ? time.unscaledDeltaTime() : time.deltaTime());
        // Paused and held tweens, and those whose time stands still, keep their place in the list
        // without advancing.
        if (dt > 0.0f && !r->paused && !isHeld(*r)) advance(*r, dt);
        r = find(id);  // callbacks may have killed it
        if (r && !r->completed && r->parent.isNull()) {
            list[kept++] = id;
        } else if (r) {
            r->listed = false;
        }
    }
    // Removes the gap between the kept entries and those added during the pass, which start at n.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
    --m_depth;
    flushFreed();
}

void TweenSystem::physicsStep(float step) { runPass(TweenUpdate::PhysicsStep, step); }

// The step is unused for frame tweens; runPass() takes scaled or real time from the world for each
// of them.
void TweenSystem::frameUpdate() { runPass(TweenUpdate::Frame, 0.0f); }

}  // namespace engine
