#pragma once
// The game's event "ShowRank": marked like the framework's events, outside the layer the event
// manager walks, so it is never registered; its Run does nothing.

#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/GEventAttribute.h"

class ShowRankEvent : public AEvent<> {
public:
    /// Its mark: "ShowRank".
    static void Marks(GEventClasses& classes) { classes.Mark<ShowRankEvent>("ShowRankEvent", {"ShowRank"}); }

protected:
    void Run() override {}
};
