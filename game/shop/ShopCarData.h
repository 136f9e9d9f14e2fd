#pragma once
// One car (a look of the player's ball): its template under "Vehicles/", its picture and its
// colours, one of which is in use. Its save record carries the colours as sub-records.

#include <string>
#include <vector>

#include "game/shop/ShopColourData.h"
#include "game/shop/ShopItemData.h"

class ShopCarData : public ShopItemData {
public:
    std::string Name;                     // template "Vehicles/" + Name
    std::string Icon;                     // picture's asset path
    std::vector<ShopColourData> Colours;  // the car's colours, in order

    /// As the base, with one sub-record per colour in colour order.
    Save GetSave() const override;
    /// As the base; with sub-records (an empty list counts) the colours that have one load it,
    /// and the last colour in use afterwards (or colour 0) becomes the one in use. Without a
    /// sub-record list the colours stay as they are.
    void Load(const Save& s) override;

    /// Colour `idx` in use, every other not; an idx outside the list leaves none in use.
    void SetCurrentColour(int idx);
    /// Position of the first colour in use, or 0.
    int GetCurrentColour() const;
    /// Colour 0 in use when the car has colours and none is in use (a car no save mentions yet).
    void EnsureColourInUse() {
        if (!Colours.empty() && !Colours[static_cast<size_t>(GetCurrentColour())].Used) SetCurrentColour(0);
    }
    /// Nothing to reset.
    void ResetData() {}
};

/// {"Name": "Car_01", "Icon": "UI/Shop/...", "Lock": true, "Coin": 500, "Colours": [...]}
void readField(const engine::FieldReader& r, ShopCarData& out);
