/*
 * Runs an event bus with two kinds of receiver: shared IEvent objects made from class marks, and
 * listeners bound to an owner at run time. Init fills the first kind through Discover and
 * RegisterEvent, while AddListener and Unregister maintain the second. Both Send overloads end in
 * dispatch, which serves the IEvent objects first and then the listeners of that name. A
 * std::exception from one receiver is logged and the next one still runs.
 */
#include "game/GameFramework/EventManager.h"

#include <algorithm>
#include <exception>

#include <cxxabi.h>

#include "engine/core/Log.h"
#include "game/GameFramework/TestEvent.h"

namespace GGame::detail {

namespace {
std::string readableName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // The demangler allocates the buffer with malloc, so it is freed once copied; free accepts the
    // null left by a failure.
    std::free(name);
    return out;
}
}  // namespace

void throwNotImplemented(const char* what) {
    throw std::logic_error(std::string("NotImplementedException: The method or operation is not implemented (") + what +
                           ")");
}

void throwInvalidConversion(const std::type_info& from, const std::type_info& to) {
    throw std::invalid_argument("InvalidCastException: an argument of type " + readableName(from) +
                                " cannot be converted to " + readableName(to));
}

}  // namespace GGame::detail

const GEventClasses& FrameworkEventClasses() {
    static const GEventClasses classes = [] {
        GEventClasses c;
        TestEvent::Marks(c);
        return c;
    }();
    return classes;
}

EventManager::EventManager() { Init(); }

void EventManager::Init() {
    allEvents.clear();
    listeners.clear();
    Discover(FrameworkEventClasses());
}

void EventManager::Discover(const GEventClasses& classes) {
    for (const GEventClass& cls : classes.classes()) {
        for (const GEventAttribute& mark : cls.marks) {
            // Each mark makes its own create() call, so a class with two marks is created twice
            // and registered once per mark.
            std::shared_ptr<IEvent> instance = cls.create ? cls.create() : nullptr;
            if (instance) {
                RegisterEvent(mark.Type, std::move(instance));
            } else {
                engine::Log::error(cls.className + " 没有继承IEvent");
            }
        }
    }
}

void EventManager::RegisterEvent(const std::string& eventType, std::shared_ptr<IEvent> e) {
    if (!e) return;
    std::vector<std::shared_ptr<IEvent>>& list = allEvents[eventType];
    // Compares pointers: the same instance is kept once per event name, but two instances of one
    // class both stay.
    if (std::find(list.begin(), list.end(), e) == list.end()) list.push_back(std::move(e));
}

// paramNum must name the callback that is set (0 or 1); with another value IsEqual finds no match
// and a repeat is appended.
void EventManager::AddListener(EventListener listener, int paramNum) {
    std::vector<EventListener>& list = listeners[listener.type];
    for (const EventListener& l : list) {
        if (l.IsEqual(listener, paramNum)) return;
    }
    list.push_back(std::move(listener));
}

void EventManager::Unregister(const void* obj) {
    for (auto& [type, list] : listeners) {
        (void)type;
        // The sweep also clears listeners with a null owner or a destroyed component, whoever obj
        // is.
        std::erase_if(list, [obj](const EventListener& l) { return l.obj == obj || !l.obj || l.OwnerGone(); });
    }
}

void EventManager::Send(std::string_view type) { dispatch(type, nullptr); }

// The address passed on is never null, so an empty std::any still takes the one-argument path.
void EventManager::Send(std::string_view type, const std::any& a) { dispatch(type, &a); }

void EventManager::dispatch(std::string_view type, const std::any* a) {
    // Copies: a receiver may register, unregister or build a new manager while we walk.
    if (auto events = allEvents.find(type); events != allEvents.end()) {
        std::vector<std::shared_ptr<IEvent>> receivers = events->second;
        for (const std::shared_ptr<IEvent>& e : receivers) {
            try {
                if (a) {
                    e->Handle(*a);
                } else {
                    e->Handle();
                }
            } catch (const std::exception& ex) {
                engine::Log::error(ex.what());
            }
        }
    }
    auto found = listeners.find(type);
    if (found == listeners.end()) return;
    // Unregistering during this walk takes effect from the next send; only a listener whose
    // component has gone is skipped in this one.
    std::vector<EventListener> receivers = found->second;
    for (const EventListener& l : receivers) {
        // A component that is gone has nothing left to call.
        if (l.OwnerGone()) continue;
        try {
            if (a) {
                if (!l.funcOneParamDelegate)
                    throw std::invalid_argument("EventManager: the listener of \"" + std::string(type) +
                                                "\" takes no argument, but the event was sent with one");
                l.funcOneParamDelegate(*a);
            } else {
                if (!l.funcDelegate)
                    throw std::invalid_argument("EventManager: the listener of \"" + std::string(type) +
                                                "\" takes an argument, but the event was sent without one");
                l.funcDelegate();
            }
        } catch (const std::exception& ex) {
            engine::Log::error(ex.what());
        }
    }
}
