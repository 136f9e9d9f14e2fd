#pragma once
// One listener of the event bus: a method of a live object bound under an event name, as a
// callback without argument or with one. Exactly one of the two callbacks is set.

#include <any>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

/// A callback without argument.
using EventDelegate = std::function<void()>;
/// A callback taking the send's argument (empty: nothing).
using EventOneParamDelegate = std::function<void(const std::any& eventData)>;

class EventListener {
public:
    const void* obj = nullptr;  // the owning object
    std::string type;           // the event name
    EventDelegate funcDelegate;
    EventOneParamDelegate funcOneParamDelegate;

    /// Whether the owner is a scene component (then `owner` tells whether it still lives).
    bool ownerIsComponent = false;
    engine::ComponentRef<engine::Component> owner;
    /// Which method the callbacks call (two callbacks are equal when they bind the same method of
    /// the same object).
    std::string method;

    /// Same owner and event name, and for paramNum 1 equal one-argument callbacks, for 0 equal
    /// callbacks without argument; any other paramNum gives false.
    bool IsEqual(const EventListener& l, int paramNum) const;
    /// The owner is a component whose scene object is gone.
    bool OwnerGone() const { return ownerIsComponent && !owner; }
};
