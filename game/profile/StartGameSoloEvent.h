#pragma once
// The game's event "StartGameSolo": marked like the framework's events, outside the layer the event
// manager walks, so it is never registered; its Run does nothing.

#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/GEventAttribute.h"

class StartGameSoloEvent : public AEvent<> {
public:
    /// Its mark: "StartGameSolo".
    static void Marks(GEventClasses& classes) {
        classes.Mark<StartGameSoloEvent>("StartGameSoloEvent", {"StartGameSolo"});
    }

protected:
    void Run() override {}
};
