#pragma once
// The game's event "GotoShop": marked like the framework's events, outside the layer the event
// manager walks, so it is never registered; its Run does nothing.

#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/GEventAttribute.h"

class GotoShopEvent : public AEvent<> {
public:
    /// Its mark: "GotoShop".
    static void Marks(GEventClasses& classes) { classes.Mark<GotoShopEvent>("GotoShopEvent", {"GotoShop"}); }

protected:
    void Run() override {}
};
