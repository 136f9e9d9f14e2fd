/*
 * Shows the colours of the car selected on the cars page. GetCurrent picks that car and keeps it
 * in m_ShopCarData, which ItemCount and RefreshPage then read, so a change of car shows up only
 * after the next GetCurrent.
 */
#include "game/screens/ShopPage_Colours.h"

#include "game/screens/ShopCatalogues.h"
#include "game/screens/ShopPage_Car.h"

void ShopPage_Colours::PrepareData() { ShopCatalogues::Prepare(Data.get()); }

int ShopPage_Colours::ItemCount() const { return m_ShopCarData ? static_cast<int>(m_ShopCarData->Colours.size()) : 0; }

int ShopPage_Colours::GetCurrent() {
    // Cleared first, so a missing catalogue or an index out of range (-1 before the cars page has
    // been shown) leaves no earlier car behind. The pointer leads to the catalogue's own entry,
    // not a copy.
    m_ShopCarData = nullptr;
    const ShopPage_Car* cars = PageCar.get();
    if (Data && cars) {
        const int idx = cars->SelectedItemIdx;
        if (idx >= 0 && idx < Data->Count()) m_ShopCarData = &Data->DataList[static_cast<size_t>(idx)];
    }
    return m_ShopCarData ? m_ShopCarData->GetCurrentColour() : 0;
}

void ShopPage_Colours::SetActive() {
    if (ShopScreen* shop = Shop.get()) shop->HideControlsPreview();
    ShopPage::SetActive();
    RefreshPage();
}

void ShopPage_Colours::RefreshPage() {
    if (!Data || !m_ShopCarData) {
        FillCells([](UIShopItem&, int) {});  // no car: every cell off
        return;
    }
    FillCells([this](UIShopItem& cell, int p) {
        cell.SetData(*this, Data.ptr, *m_ShopCarData, m_ShopCarData->Colours[static_cast<size_t>(p)]);
    });
}

void ShopPage_Colours::Bind(engine::TypeRegistry& registry) {
    auto b = registry.component<ShopPage_Colours>("ShopPage_Colours");
    BindBase(b).field("PageCar", &ShopPage_Colours::PageCar).field("Data", &ShopPage_Colours::Data);
}
