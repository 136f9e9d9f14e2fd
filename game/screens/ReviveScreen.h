#pragma once
// A revive pop-up template the screen manager holds; it does nothing by itself.

#include "engine/core/Component.h"

class ReviveScreen : public engine::Component {};
