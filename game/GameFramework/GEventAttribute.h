#pragma once
// The marks of the event bus. C++ has no attributes to read at run time, so each event class
// lists its marks beside itself, in a static Marks(GEventClasses&), and each layer has one list of
// those calls (FrameworkEventClasses for this layer); a listener class lists its marked methods
// in a static EventMethods(auto& m).
//
//   // An event class: one instance per mark is registered under that mark's name.
//   void TestEvent::Marks(GEventClasses& c) { c.Mark<TestEvent>("TestEvent", {"EventName.Test"}); }
//
//   // A listener: Register(obj) binds these methods to obj.
//   static void EventMethods(auto& m) {
//       Base::EventMethods(m);                        // what the base class marks
//       m.Method(&Hud::OnCoin, {EventName::CoinChanged, EventName::GoldChanged});
//   }

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/GameFramework/IEvent.h"

/// The mark on an event class: the event name it receives.
struct GEventAttribute {
    std::string Type;
};

/// The mark on a listener method: the event name it receives.
struct GEventMethodAttribute {
    std::string Type;
};

/// One marked class of a layer.
struct GEventClass {
    std::string className;
    std::vector<GEventAttribute> marks;  // in mark order
    /// A new instance from the parameterless constructor, as an event receiver; null (the
    /// instance made and dropped) when the class does not implement IEvent.
    std::function<std::shared_ptr<IEvent>()> create;
};

/// The marked classes of one layer, in the order they were listed.
class GEventClasses {
public:
    template <class T>
    void Mark(std::string className, std::initializer_list<std::string_view> types) {
        GEventClass entry;
        entry.className = std::move(className);
        for (std::string_view t : types)
            entry.marks.push_back(GEventAttribute{std::string(t)});
        entry.create = []() -> std::shared_ptr<IEvent> {
            auto instance = std::make_shared<T>();
            if constexpr (std::is_base_of_v<IEvent, T>) {
                return instance;
            } else {
                return nullptr;
            }
        };
        m_classes.push_back(std::move(entry));
    }
    const std::vector<GEventClass>& classes() const { return m_classes; }

private:
    std::vector<GEventClass> m_classes;
};

/// The event classes of the framework layer (the only layer the event manager walks).
const GEventClasses& FrameworkEventClasses();
