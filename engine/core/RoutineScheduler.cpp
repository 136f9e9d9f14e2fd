/*
 * Keeps an entry for each started sequence and moves it on when its wait is over. start and
 * startChild run new code at once; resume runs it to its next suspension and arm notes when that
 * wait began, for runDue or runEndOfFrame to pick up later. finish destroys the coroutine frame
 * and resumes whoever waits for it, but only marks the entry done. compact frees such entries, and
 * runs only when no resume is on the stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Summed frame times carry rounding noise; a wait of exactly k frames must end on frame k.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_entries) {
        if (e->handle) e->handle.destroy();
    }
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    for (const auto& e : m_entries) {
        if (e->id == id) return e.get();
    }
    return nullptr;
}

RoutineScheduler::Entry& RoutineScheduler::add(ObjectId owner, Routine routine) {
    auto e = std::make_unique<Entry>();
    e->id = m_nextId++;
    e->owner = owner;
    e->handle = routine.release();
    // Lets startChild get from a parent's coroutine handle back to its entry.
    e->handle.promise().id = e->id;
    m_entries.push_back(std::move(e));
    return *m_entries.back();
}

RoutineHandle RoutineScheduler::start(ObjectId owner, Routine routine) {
    if (!routine.valid()) return {};
    Entry& e = add(owner, std::move(routine));
    std::uint64_t id = e.id;
    resume(e);
    return RoutineHandle{id};
}

bool RoutineScheduler::startChild(Routine::Handle parent, Routine child) {
    if (!child.valid()) return false;
    Entry* p = find(parent.promise().id);
    // The child inherits the parent's owner, so stopAll for that owner reaches both.
    Entry& c = add(p ? p->owner : ObjectId{}, std::move(child));
    std::uint64_t childId = c.id;
    resume(c);
    Entry* after = find(childId);
    // A child that ended without waiting leaves nothing to wait for, so the parent isn't
    // suspended.
    if (!after || after->done) return false;
    parent.promise().wait = Wait{Wait::Kind::Sequence, 0.0, {}, childId};
    return true;
}

void RoutineScheduler::resume(Entry& e) {
    // Entry objects are heap-allocated and only freed by compact(), so `e` stays valid while the
    // sequence's code starts or stops other sequences.
    for (;;) {
        e.running = true;
        ++m_passDepth;
        e.handle.resume();
        --m_passDepth;
        e.running = false;
        // A stop asked for while the code was running takes effect here, at its next suspension,
        // because a running coroutine's frame can't be destroyed.
        if (e.stopRequested || e.handle.done()) {
            finish(e);
            return;
        }
        arm(e);
        // Waiting for a sequence that has already ended does not suspend.
        const Wait& w = e.handle.promise().wait;
        if (w.kind == Wait::Kind::Sequence) {
            Entry* target = find(w.sequence);
            if (!target || target->done) continue;
        }
        return;
    }
}

void RoutineScheduler::arm(Entry& e) {
    const Wait& w = e.handle.promise().wait;
    // Remembering the frame keeps a timed wait, even one of 0 seconds, from ending in the frame it
    // began.
    e.armedFrame = m_time.frameCount();
    if (w.kind == Wait::Kind::GameSeconds) e.until = m_time.gameTime() + w.seconds;
    if (w.kind == Wait::Kind::RealSeconds) e.until = m_time.realTime() + w.seconds;
}

bool RoutineScheduler::isDue(const Entry& e) const {
    if (e.done || e.running) return false;
    const Wait& w = e.handle.promise().wait;
    bool laterFrame = m_time.frameCount() > e.armedFrame;
    switch (w.kind) {
        case Wait::Kind::NextFrame:
            return laterFrame;
        case Wait::Kind::GameSeconds:
            // Ten frames of 0.1 add up to 0.9999999999999999, so without the epsilon a wait of 1
            // second begun at 0 would end a frame late.
            return laterFrame && m_time.gameTime() + kTimeEpsilon >= e.until;
        case Wait::Kind::RealSeconds:
            return laterFrame && m_time.realTime() + kTimeEpsilon >= e.until;
        case Wait::Kind::Condition:
            // An empty condition counts as met, since calling an empty std::function throws.
            return laterFrame && (!w.condition || w.condition());
        case Wait::Kind::EndOfFrame:
            return false;  // handled by runEndOfFrame
        case Wait::Kind::Sequence: {
            Entry* target = find(w.sequence);
            return !target || target->done;
        }
    }
    return false;
}

void RoutineScheduler::finish(Entry& e) {
    if (e.done) return;
    // Set before the frame is destroyed, so that if a destructor of the sequence's locals calls
    // stop on it, that call returns at once.
    e.done = true;
    if (e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
    std::uint64_t id = e.id;
    // Whoever waits for this sequence goes on now, in order of their start.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& w = *m_entries[i];
        if (w.done || w.running || w.stopRequested || !w.handle) continue;
        const Wait& wait = w.handle.promise().wait;
        if (wait.kind == Wait::Kind::Sequence && wait.sequence == id) resume(w);
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Entry* e = find(handle.id);
    if (!e || e->done) return;
    // A sequence stopped while it waits for a child takes the child with it.
    if (e->handle && !e->running) {
        const Wait& w = e->handle.promise().wait;
        if (w.kind == Wait::Kind::Sequence) {
            std::uint64_t child = w.sequence;
            // Marked before the child is stopped: finishing the child resumes its waiters, and
            // this mark makes it pass over the parent that is about to end. A sequence with
            // another owner is left running.
            e->stopRequested = true;
            if (Entry* c = find(child); c && c->owner == e->owner) stop(RoutineHandle{child});
        }
    }
    if (e->running) {
        e->stopRequested = true;  // ends when it next suspends
        return;
    }
    finish(*e);
}

void RoutineScheduler::stopAll(ObjectId owner) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (!e.done && e.owner == owner) stop(RoutineHandle{e.id});
    }
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    Entry* e = find(handle.id);
    return e && !e->done;
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->done; }));
}

void RoutineScheduler::runDue(const std::function<bool(ObjectId)>& held) {
    // The count is fixed up front: a sequence started during this pass has already run to its
    // first wait and isn't looked at again until the next one.
    size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        // A held owner's sequences are frozen. Moving the deadline on by the frame's own time
        // keeps the remainder the same: with 0.1 per frame, a deadline of 5.0 becomes 5.1.
        if (held && !e.done && !e.running && e.handle && held(e.owner)) {
            const Wait& w = e.handle.promise().wait;
            if (w.kind == Wait::Kind::GameSeconds) e.until += m_time.deltaTime();
            if (w.kind == Wait::Kind::RealSeconds) e.until += m_time.unscaledDeltaTime();
            e.armedFrame = m_time.frameCount();  // a wait for frames counts none of these
            continue;
        }
        if (isDue(e)) resume(e);
    }
    // Inside a nested call, a resume further up still holds a reference to its entry, so freeing
    // has to wait for the outermost pass.
    if (m_passDepth == 0) compact();
}

void RoutineScheduler::runEndOfFrame() {
    size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        if (e.done || e.running || !e.handle) continue;
        // Each entry is visited once, so a sequence that loops on endOfFrame advances one step per
        // call.
        if (e.handle.promise().wait.kind == Wait::Kind::EndOfFrame) resume(e);
    }
    if (m_passDepth == 0) compact();
}

void RoutineScheduler::compact() {
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->done; });
}

}  // namespace engine
