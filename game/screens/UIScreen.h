#pragma once
// The common base of the game's screens. A screen reports itself in the run's trace as
// {"kind":"screen","name":<object name>,"op":"open"} when it shows (created active or switched
// on) and "close" when it goes (switched off or destroyed), so scenarios and bug reports can follow
// the flow of screens.

#include "engine/core/Component.h"

class UIScreen : public engine::Component {
protected:
    void onEnable() override;
    void onDisable() override;
};
