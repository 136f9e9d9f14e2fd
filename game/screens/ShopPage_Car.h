#pragma once
// The cars page: the car catalogue's cars; selecting an owned car puts it in use (and makes it
// the profile's CarSkin).

#include "engine/core/FieldReader.h"
#include "game/screens/ShopPage.h"
#include "game/shop/ShopCars.h"

class ShopPage_Car : public ShopPage {
public:
    static void Bind(engine::TypeRegistry& registry);

    engine::AssetRef<ShopCars> Data;  // scene-set

    int ItemCount() const override { return Data ? Data->Count() : 0; }
    int GetCurrent() override { return Data ? Data->GetCurrent() : 0; }
    /// Hides the controls preview, then the base and the cells.
    void SetActive() override;
    void RefreshPage() override;

protected:
    void PrepareData() override;
};
