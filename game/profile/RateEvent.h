#pragma once
// The game's event "Rate": opens the platform store's page of this app, addressed by the app's
// package identifier. Marked like the framework's events, outside the layer the event manager
// walks, so the shipped manager never registers it.

#include <string>

#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/GEventAttribute.h"

class RateEvent : public AEvent<> {
public:
    /// The app's package identifier.
    static constexpr const char* kPackageId = "com.twofold.game";

    /// Its mark: "Rate".
    static void Marks(GEventClasses& classes) { classes.Mark<RateEvent>("RateEvent", {"Rate"}); }
    /// The store page's address.
    static std::string StoreUrl();

protected:
    void Run() override;
};
