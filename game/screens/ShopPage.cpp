/*
 * Does the paging and selection that the shop's page kinds share, over cells and dots that belong
 * to the ShopScreen. SetActive selects the item in use and finds its group; LastPage and NextPage
 * move itemStartIdx and refill the cells through the virtual RefreshPage. The base SetActive
 * doesn't fill cells, so the page kinds call RefreshPage after it. itemStartIdx and
 * SelectedItemIdx are kept apart, so the group shown need not hold the selected item.
 */
#include "game/screens/ShopPage.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ShopPage::onCreate() {
    Shop = engine::ComponentRef<ShopScreen>(gameObject().getComponentInParent<ShopScreen>());
    // Prepared at creation, so the catalogue is ready before SetActive asks for its current item
    // and count.
    PrepareData();
}

void ShopPage::SetActive() {
    ShopScreen* shop = Shop.get();
    if (!shop) return;
    if (engine::Text* title = shop->Title.get()) title->setText(Name);
    if (engine::Image* tab = TabBg.get()) tab->setColor(shop->TabColor(true));
    // GetCurrent must run before ItemCount: the colours page picks its car in GetCurrent, and its
    // count comes from that car.
    SelectedItemIdx = GetCurrent();
    // The group that holds the selected item; past the end when no group does.
    const int count = ItemCount();
    // With 14 items and item 8 in use, start 0 covers 0 to 5 and fails, start 6 covers 6 to 11 and
    // holds it, so itemStartIdx becomes 6.
    for (int start = 0;; start += kGroup) {
        itemStartIdx = start;
        if (start > count) break;
        if (SelectedItemIdx >= start && SelectedItemIdx < start + kGroup) break;
    }
    RefreshSelectPoint();
}

void ShopPage::SetInactive() {
    ShopScreen* shop = Shop.get();
    if (engine::Image* tab = TabBg.get(); tab && shop) tab->setColor(shop->TabColor(false));
}

void ShopPage::LastPage() {
    if (itemStartIdx <= 0) return;
    itemStartIdx = itemStartIdx > kGroup ? itemStartIdx - kGroup : 0;
    RefreshPage();
    RefreshSelectPoint();
}

void ShopPage::NextPage() {
    // With 14 items the groups start at 0, 6 and 12; from 12 the next would start at 18, so the
    // call does nothing.
    if (itemStartIdx + kGroup >= ItemCount()) return;
    itemStartIdx += kGroup;
    RefreshPage();
    RefreshSelectPoint();
}

void ShopPage::OnClickTab() {
    if (ShopScreen* shop = Shop.get()) shop->SetPage(this);
}

void ShopPage::RefreshSelectPoint() {
    ShopScreen* shop = Shop.get();
    if (!shop) return;
    // Rounds up: 14 items give 19 / 6 = 3 groups, 12 give 17 / 6 = 2, and none give 0.
    const int groups = (ItemCount() + kGroup - 1) / kGroup;
    for (size_t i = 0; i < shop->PagePoints.size(); ++i) {
        if (engine::GameObject* dot = shop->PagePoints[i].get())
            dot->setActive(groups > 1 && static_cast<int>(i) < groups);
    }
    const int shown = itemStartIdx / kGroup;
    for (size_t i = 0; i < shop->PageSelectPoints.size(); ++i) {
        // With a single group there are no dots at all, so no highlighted one either.
        if (engine::GameObject* dot = shop->PageSelectPoints[i].get()) {
            dot->setActive(groups > 1 && static_cast<int>(i) == shown);
        }
    }
}

void ShopPage::OnSelect(UIShopItem& item) {
    ShopScreen* shop = Shop.get();
    if (!shop) return;
    // Selection first, so the cells deselected do not switch the buttons off after it.
    UIShopItem* chosen = nullptr;
    for (size_t i = 0; i < shop->ShopItems.size(); ++i) {
        UIShopItem* cell = shop->ShopItems[i].get();
        if (!cell) continue;
        if (cell == &item) {
            // The third cell (i = 2) of the group starting at 6 is item 8 of the list.
            SelectedItemIdx = itemStartIdx + static_cast<int>(i);
            chosen = cell;
        } else {
            cell->SetSelect(false);
        }
    }
    if (chosen) chosen->SetSelect(true);
}

void ShopPage::RefreshCurrent() {
    ShopScreen* shop = Shop.get();
    if (!shop) return;
    for (const auto& ref : shop->ShopItems) {
        if (UIShopItem* cell = ref.get()) cell->RefreshCurrent();
    }
}

void ShopPage::Bind(engine::TypeRegistry& registry) {
    auto b = registry.component<ShopPage>("ShopPage");
    BindBase(b);
}
