#pragma once
// Moves a top-right-anchored rectangle 44 units down on a notched phone, clear of the notch.

#include "engine/core/Component.h"

class UIRectLayout : public engine::Component {
protected:
    void onCreate() override;
};
