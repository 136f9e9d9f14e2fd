#pragma once
// The framework layer's own event: under "EventName.Test" (that text, not "Test") it logs "test".

#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/GEventAttribute.h"

class TestEvent : public AEvent<> {
public:
    /// Its mark: "EventName.Test".
    static void Marks(GEventClasses& classes);

protected:
    void Run() override;
};
