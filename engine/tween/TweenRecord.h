#pragma once
// The state of one tween or sequence inside the TweenSystem. Game code holds Tween handles and
// never these; the handles and the system read and write them.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

/// The object (and, for component targets, the component) whose destruction stops a tween.
struct TweenTarget {
    ObjectId object;     // the object, or the object of the component
    ObjectId component;  // null unless the target is a component

    bool isSet() const { return !object.isNull() || !component.isNull(); }
    /// Unset, or set and not destroyed.
    bool alive() const;
    /// Whether it names the object or component `id`.
    bool refersTo(ObjectId id) const { return !id.isNull() && (object == id || component == id); }
};

/// One place on a sequence's timeline: a tween or a callback.
struct SequenceItem {
    float at = 0.0f;  // seconds from the sequence's start
    TweenId tween;    // null for a callback
    std::function<void()> callback;
    bool done = false;  // the callback ran, or the tween reached its end, in the current loop
};

struct TweenRecord {
    TweenId id;
    bool alive = false;  // made and not yet killed
    bool isSequence = false;
    bool paused = false;
    bool started = false;    // past its delay; the start value was read
    bool completed = false;  // reached its end
    bool busy = false;       // being advanced or completed right now
    bool completeRequested = false;
    bool autoKill = true;
    bool realTime = false;
    TweenUpdate update = TweenUpdate::Frame;
    bool listed = false;  // in the system's run list of listedIn
    TweenUpdate listedIn = TweenUpdate::Frame;
    TweenId parent;  // the sequence it belongs to, if any

    float duration = 0.0f;  // s, one loop (for a sequence: the end of its timeline)
    float delay = 0.0f;     // s
    float delayElapsed = 0.0f;
    float elapsed = 0.0f;  // s since the start, over every loop
    int loops = 1;         // -1 = until killed
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::unique_ptr<Curve> curve;  // replaces `ease` when set

    TweenTarget target;
    TweenTarget link;
    std::unique_ptr<TweenValue> value;  // tweens only
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Sequences
    std::vector<SequenceItem> items;
    float lastPlacedAt = 0.0f;  // where join() places
    float cursor = 0.0f;        // s within the current loop
    int loopIndex = 0;          // loops finished

    /// Seconds of every loop together (infinity for endless loops).
    float totalDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
    }
};

}  // namespace engine
