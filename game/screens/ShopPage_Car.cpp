/*
 * Shows the car catalogue in the shared cells: SetActive hides the controls preview, lets the base
 * choose the group, then fills the cells from it.
 */
#include "game/screens/ShopPage_Car.h"

#include "game/screens/ShopCatalogues.h"

void ShopPage_Car::PrepareData() { ShopCatalogues::Prepare(Data.get()); }

void ShopPage_Car::SetActive() {
    if (ShopScreen* shop = Shop.get()) shop->HideControlsPreview();
    ShopPage::SetActive();
    RefreshPage();
}

void ShopPage_Car::RefreshPage() {
    if (!Data) return;
    // FillCells passes only positions below ItemCount(), which is the catalogue's own count, so p
    // needs no check here.
    FillCells(
        [this](UIShopItem& cell, int p) { cell.SetData(*this, Data.ptr, Data->DataList[static_cast<size_t>(p)]); });
}

void ShopPage_Car::Bind(engine::TypeRegistry& registry) {
    auto b = registry.component<ShopPage_Car>("ShopPage_Car");
    BindBase(b).field("Data", &ShopPage_Car::Data);
}
