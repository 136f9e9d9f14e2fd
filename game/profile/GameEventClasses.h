#pragma once
// The event classes of the game layer, in the order they are marked. The event manager walks only
// the framework layer's list, so none of these is registered in the shipped game.

#include "game/GameFramework/GEventAttribute.h"

const GEventClasses& GameEventClasses();
