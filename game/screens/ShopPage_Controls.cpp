/*
 * Shows the steering-control catalogue in the shared cells, with the preview switched on before
 * the base picks the group and the cells are filled.
 */
#include "game/screens/ShopPage_Controls.h"

#include "game/screens/ShopCatalogues.h"

void ShopPage_Controls::PrepareData() { ShopCatalogues::Prepare(Data.get()); }

void ShopPage_Controls::SetActive() {
    if (ShopScreen* shop = Shop.get()) shop->ShowControlsPreview();
    ShopPage::SetActive();
    RefreshPage();  // the cell of the control in use selects itself, which fills the preview
}

void ShopPage_Controls::RefreshPage() {
    // Without a catalogue the shared cells are left as they are.
    if (!Data) return;
    FillCells(
        [this](UIShopItem& cell, int p) { cell.SetData(*this, Data.ptr, Data->DataList[static_cast<size_t>(p)]); });
}

void ShopPage_Controls::Bind(engine::TypeRegistry& registry) {
    auto b = registry.component<ShopPage_Controls>("ShopPage_Controls");
    BindBase(b).field("Data", &ShopPage_Controls::Data);
}
