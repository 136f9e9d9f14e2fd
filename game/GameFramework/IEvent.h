#pragma once
// A receiver of a named event of the event bus (EventManager.h): one instance of each marked
// event class hangs under each of its event names. The argument of a one-argument send is any
// value; an empty std::any is "nothing".

#include <any>

class IEvent {
public:
    virtual ~IEvent() = default;
    /// A send without argument.
    virtual void Handle() = 0;
    /// A send with argument `a`.
    virtual void Handle(const std::any& a) = 0;
};
