#pragma once
// One steering control: the pictures of its steering wheel, gear rail and gear stick.

#include <string>

#include "game/shop/ShopItemData.h"

class ShopControlData : public ShopItemData {
public:
    std::string SteerWheel;  // picture's asset path; also the cell's icon
    std::string GearRail;
    std::string GearStick;
};

/// {"Lock": true, "Coin": 300, "SteerWheel": "UI/Shop/...", "GearRail": ..., "GearStick": ...}
void readField(const engine::FieldReader& r, ShopControlData& out);
