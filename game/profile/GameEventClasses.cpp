/*
 * Builds the list of game-layer event classes by letting each class add its own mark.
 */
#include "game/profile/GameEventClasses.h"

#include "game/profile/GotoShopEvent.h"
#include "game/profile/RateEvent.h"
#include "game/profile/ShowRankEvent.h"
#include "game/profile/StartGameSoloEvent.h"
#include "game/profile/StartGameVersusEvent.h"

const GEventClasses& GameEventClasses() {
    // The lambda runs once, on the first call; later calls return the same list, so references to
    // it stay valid.
    static const GEventClasses classes = [] {
        GEventClasses c;
        StartGameSoloEvent::Marks(c);
        StartGameVersusEvent::Marks(c);
        GotoShopEvent::Marks(c);
        RateEvent::Marks(c);
        ShowRankEvent::Marks(c);
        return c;
    }();
    return classes;
}
