#pragma once
// The game's event "StartGameVersus": marked like the framework's events, outside the layer the event
// manager walks, so it is never registered; its Run does nothing.

#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/GEventAttribute.h"

class StartGameVersusEvent : public AEvent<> {
public:
    /// Its mark: "StartGameVersus".
    static void Marks(GEventClasses& classes) {
        classes.Mark<StartGameVersusEvent>("StartGameVersusEvent", {"StartGameVersus"});
    }

protected:
    void Run() override {}
};
