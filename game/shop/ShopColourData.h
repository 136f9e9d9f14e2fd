#pragma once
// One colour of a car: its swatch picture and the material the car is painted with. Its Index
// comes from the asset only.

#include <string>

#include "engine/core/FieldReader.h"
#include "game/shop/ShopItemData.h"

namespace engine {
class Material;
}

class ShopColourData : public ShopItemData {
public:
    std::string Icon;                         // picture's asset path ("UI/Shop/colour_3_1")
    engine::AssetRef<engine::Material> Mat1;  // the paint
};

/// {"Index": 1, "Lock": true, "Coin": 200, "Icon": "UI/Shop/...", "Mat1": {"asset": "Material/..."}}
void readField(const engine::FieldReader& r, ShopColourData& out);
