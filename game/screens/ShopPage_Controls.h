#pragma once
// The steering-controls page: the control catalogue, with the preview of the selected control.

#include "engine/core/FieldReader.h"
#include "game/screens/ShopPage.h"
#include "game/shop/ShopControls.h"

class ShopPage_Controls : public ShopPage {
public:
    static void Bind(engine::TypeRegistry& registry);

    engine::AssetRef<ShopControls> Data;  // scene-set

    int ItemCount() const override { return Data ? Data->Count() : 0; }
    int GetCurrent() override { return Data ? Data->GetCurrent() : 0; }
    /// Shows the controls preview, then the base and the cells.
    void SetActive() override;
    void RefreshPage() override;

protected:
    void PrepareData() override;
};
