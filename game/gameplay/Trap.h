#pragma once
// Marks a collider as a trap: the player ball splits (or, at value 2, loses the run) when it
// touches one.

#include "engine/core/Component.h"

class Trap : public engine::Component {};
