#pragma once
// The colours page: the colours of the car selected on the cars page (PageCar's SelectedItemIdx,
// so the cars page must have been shown before it).

#include "engine/core/FieldReader.h"
#include "engine/core/ObjectRef.h"
#include "game/screens/ShopPage.h"
#include "game/shop/ShopCars.h"

class ShopPage_Car;

class ShopPage_Colours : public ShopPage {
public:
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<ShopPage_Car> PageCar;
    engine::AssetRef<ShopCars> Data;

    /// The car whose colours are shown (nullptr before the first GetCurrent or without a car).
    ::ShopCarData* ShopCarData() const { return m_ShopCarData; }

    int ItemCount() const override;
    /// Takes the car at PageCar's selection and answers its colour in use.
    int GetCurrent() override;
    void SetActive() override;
    void RefreshPage() override;

protected:
    void PrepareData() override;

private:
    ::ShopCarData* m_ShopCarData = nullptr;
};
