#pragma once
// One tab of the shop screen: a view of a catalogue shown six items at a time in the screen's
// shared cells, with the dots of its groups. The page kinds (cars, colours of the selected car,
// steering controls) say how many items there are, which is in use and how the cells are filled.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/UIShopItem.h"

class ShopPage : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Cells per group.
    static constexpr int kGroup = 6;

    // Scene-set
    std::string Name;                           // the page title
    engine::ComponentRef<engine::Image> TabBg;  // the page's tab

    // Set at creation and by the page
    engine::ComponentRef<ShopScreen> Shop;  // the shop screen among the parents
    int SelectedItemIdx = -1;               // position of the selected item in the page's list
    int itemStartIdx = 0;                   // position of the first item shown

    /// Items in the page's list (0 in the base).
    virtual int ItemCount() const { return 0; }
    /// Position of the item in use (0 in the base).
    virtual int GetCurrent() { return 0; }
    /// Shows the page: title, tab colour, selection = the item in use, the group that holds it.
    virtual void SetActive();
    /// The tab in the colour of a page not shown.
    virtual void SetInactive();
    /// Fills the cells from itemStartIdx (nothing in the base).
    virtual void RefreshPage() {}
    /// The previous group of six, if any.
    virtual void LastPage();
    /// The next group of six, if any.
    virtual void NextPage();

    /// The tab's button: this page is shown.
    void OnClickTab();
    /// Dots: one per group when there are two or more, the one of the group shown highlighted;
    /// none at all for a single group.
    void RefreshSelectPoint();
    /// `item` selected, every other cell not; SelectedItemIdx = its position in the list.
    void OnSelect(UIShopItem& item);
    /// Every cell's in-use marker follows its item.
    void RefreshCurrent();

protected:
    /// The base's fields and operations, for the page kinds' own registrations.
    template <class T>
    static engine::TypeBuilder<T>& BindBase(engine::TypeBuilder<T>& b) {
        return b.field("Name", &ShopPage::Name)
            .field("TabBg", &ShopPage::TabBg)
            .operation("OnClickTab", &ShopPage::OnClickTab)
            .operation("LastPage", &ShopPage::LastPage)
            .operation("NextPage", &ShopPage::NextPage);
    }

    void onCreate() override;
    /// Makes the page's catalogue ready (ShopCatalogues); called at creation.
    virtual void PrepareData() {}
    /// Switches cell i on with the item at itemStartIdx + i, or off past the end.
    template <class Fill>
    void FillCells(Fill fill);
};

template <class Fill>
void ShopPage::FillCells(Fill fill) {
    ShopScreen* shop = Shop.get();
    if (!shop) return;
    for (size_t i = 0; i < shop->ShopItems.size(); ++i) {
        UIShopItem* cell = shop->ShopItems[i].get();
        if (!cell) continue;
        const int p = itemStartIdx + static_cast<int>(i);
        if (p < ItemCount()) {
            cell->gameObject().setActive(true);
            fill(*cell, p);
        } else {
            cell->SetSelect(false);  // a cell switched off holds no selection for the buttons
            cell->gameObject().setActive(false);
        }
    }
    // The buy and video buttons belong to a selected item on show: none while it is in another group.
    if (!shop->SelectedItem()) shop->HideItemButtons();
}
