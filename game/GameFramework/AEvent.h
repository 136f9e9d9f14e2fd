#pragma once
// Bases of the event classes. AEvent<> takes no argument: Handle() runs Run(), a send with an
// argument fails. AEvent<A> takes one of type A: Handle(a) converts a to A (nothing becomes A{},
// a value of another type fails) and runs Run(a); a send without argument fails. Failures are
// exceptions that the sender catches and logs, so that the other receivers still run.
//
//   class CoinEvent : public AEvent<int> {
//   protected:
//       void Run(int coins) override;
//   };

#include <any>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "game/GameFramework/IEvent.h"

namespace GGame::detail {
/// "The method or operation is not implemented." with the event's receiving side named.
[[noreturn]] void throwNotImplemented(const char* what);
/// The invalid-conversion failure of an argument of type `from` given to an event of type `to`.
[[noreturn]] void throwInvalidConversion(const std::type_info& from, const std::type_info& to);
}  // namespace GGame::detail

template <class A = void>
class AEvent : public IEvent {
public:
    void Handle() override { GGame::detail::throwNotImplemented("Handle()"); }
    void Handle(const std::any& a) override {
        if (!a.has_value()) {
            Run(A{});
            return;
        }
        const A* value = std::any_cast<A>(&a);
        if (!value) GGame::detail::throwInvalidConversion(a.type(), typeid(A));
        Run(*value);
    }

protected:
    virtual void Run(A a) = 0;
};

template <>
class AEvent<void> : public IEvent {
public:
    void Handle() override { Run(); }
    void Handle(const std::any& /*a*/) override { GGame::detail::throwNotImplemented("Handle(object)"); }

protected:
    virtual void Run() = 0;
};
