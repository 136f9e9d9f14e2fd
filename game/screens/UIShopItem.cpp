/*
 * Drives one cell of the shop, which can stand for a car, a control set or a colour of a car.
 * SetData binds the cell to an item and its catalogue, and Refresh draws it from that item. A
 * click goes to the page, and SetSelect then previews the item and sets the shop's shared buttons.
 * Buy and WatchVideo are the two ways to unlock: each clears Lock, puts the item in use and saves
 * the catalogue. Cells can be bound again to other items, so work that outlasts a call has to
 * remember the item and not just the cell.
 */
#include "game/screens/UIShopItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ShopPage.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/UIManager.h"
#include "game/shop/ShopCars.h"
#include "game/shop/ShopControls.h"

namespace {

void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::GameObject* o = ref.get()) o->setActive(on);
}

// Overload for references to components: the switch acts on the object that carries the component.
template <class B>
void setActive(const engine::ComponentRef<B>& ref, bool on) {
    if (B* b = ref.get()) b->gameObject().setActive(on);
}

// Videos watched out of those needed, such as "1/3" after the first of three.
std::string progress(const ShopItemData& item) {
    return std::to_string(item.VideoWatched) + "/" + std::to_string(item.VideoCount);
}

// Setting is skipped when the image already has this sprite, so binding a cell to the same picture
// again leaves the image untouched.
void setSprite(const engine::ComponentRef<engine::Image>& ref, const std::string& sprite) {
    if (engine::Image* image = ref.get(); image && image->sprite() != sprite) image->setSprite(sprite);
}

// The three buttons of the selected item off (after it was bought or unlocked).
void buttonsOff(ShopScreen& shop) { shop.HideItemButtons(); }

}  // namespace

// The three overloads each fill every binding field, clearing those of the other kinds, so nothing
// is left from an earlier item. The item is kept as a plain pointer, while the shared catalogue
// pointer is held beside it. m_ShopData is copied from m_ShopCars because the parameter is empty
// after the move. Refresh comes last, since it reads the type, page and item set above it.
void UIShopItem::SetData(ShopPage& page, std::shared_ptr<ShopCars> cars, ShopCarData& carData) {
    m_type = ShopType::Car;
    m_page = engine::ComponentRef<ShopPage>(&page);
    m_ShopCars = std::move(cars);
    m_ShopData = m_ShopCars;
    m_ShopCarData = &carData;
    m_ShopControls.reset();
    m_ShopControlData = nullptr;
    m_ShopColourData = nullptr;
    m_ShopItemData = &carData;
    setSprite(Icon, carData.Icon);
    Refresh();
}

void UIShopItem::SetData(ShopPage& page, std::shared_ptr<ShopControls> controls, ShopControlData& controlData) {
    m_type = ShopType::Control;
    m_page = engine::ComponentRef<ShopPage>(&page);
    m_ShopControls = std::move(controls);
    m_ShopData = m_ShopControls;
    m_ShopControlData = &controlData;
    m_ShopCars.reset();
    m_ShopCarData = nullptr;
    m_ShopColourData = nullptr;
    m_ShopItemData = &controlData;
    // Controls have no separate icon here; the steering wheel picture stands for the whole set.
    setSprite(Icon, controlData.SteerWheel);
    Refresh();
}

void UIShopItem::SetData(ShopPage& page, std::shared_ptr<ShopCars> cars, ShopCarData& carData,
                         ShopColourData& colourData) {
    m_type = ShopType::Colour;
    m_page = engine::ComponentRef<ShopPage>(&page);
    m_ShopCars = std::move(cars);
    m_ShopData = m_ShopCars;
    // A colour keeps its car as well, because colour indexes count within one car: choosing and
    // reporting a colour both need it. The catalogue to save is still that of the cars.
    m_ShopCarData = &carData;
    m_ShopColourData = &colourData;
    m_ShopControls.reset();
    m_ShopControlData = nullptr;
    m_ShopItemData = &colourData;
    setSprite(Icon, colourData.Icon);
    Refresh();
}

// More than a redraw for the selected cell: SetSelect also runs the preview, sets the shop's
// buttons and puts an unlocked item in use. A cell without an item or a live page is left as it
// is.
void UIShopItem::Refresh() {
    ShopItemData* item = m_ShopItemData;
    ShopPage* page = m_page.get();
    if (!item || !page) return;
    SetCurrent(item->Used);
    SetSelect(page->SelectedItemIdx == item->Index);
    SetLock(item->Lock);
    setActive(Ad, item->WatchVideo && item->Lock);
    ShowProgress();
}

void UIShopItem::ShowProgress() {
    if (engine::Text* t = AdText.get(); t && m_ShopItemData) t->setText(progress(*m_ShopItemData));
}

// The bool overload shows or hides the in-use mark, while the int overload puts an item in use, so
// SetCurrent(false) and SetCurrent(0) do different things. For a control set in use, the run
// screen is also told to reset its control.
void UIShopItem::SetCurrent(bool inUse) {
    setActive(CurrentIcon, inUse);
    if (inUse && m_type == ShopType::Control) {
        if (UIManager* ui = UIManager::Instance()) {
            if (GameScreen* game = ui->GameScreen.get()) game->ResetControl();
        }
    }
}

void UIShopItem::SetLock(bool locked) {
    setActive(Lock, locked);
    // Unlocking hides the video mark, but locking does not show it, since that depends on
    // WatchVideo; Refresh decides it.
    if (!locked) setActive(Ad, false);
}

void UIShopItem::SetCurrent(int idx) {
    // A colour index has to go to the car. Passed to the catalogue, colour 2 would select the item
    // with index 2 there instead.
    if (m_type == ShopType::Colour) {
        if (m_ShopCarData) m_ShopCarData->SetCurrentColour(idx);
    } else if (m_ShopData) {
        m_ShopData->SetCurrent(idx);
    }
    if (ShopPage* page = m_page.get()) page->RefreshCurrent();
}

void UIShopItem::RefreshCurrent() {
    // Repaints only the mark, without the control reset that SetCurrent(bool) would do; cells
    // switched off are skipped.
    if (m_ShopItemData && gameObject().activeSelf()) setActive(CurrentIcon, m_ShopItemData->Used);
}

void UIShopItem::SetSelect(bool sel) {
    IsSelect = sel;
    setActive(SelectFrame, sel);
    // A deselected cell stops here. The buttons below are shared by the whole shop, and going on
    // would overwrite what the selected cell has set.
    if (!sel) return;
    ShopItemData* item = m_ShopItemData;
    ShopPage* page = m_page.get();
    ShopScreen* shop = page ? page->Shop.get() : nullptr;
    if (!item || !shop) return;
    switch (m_type) {
        case ShopType::Car:
            // Runs before the lock is looked at, so a locked car is passed on as well; the control
            // pictures below work the same way.
            if (GamePlay* play = GamePlay::Instance()) play->OnCarSkinChanged(item->Index);
            break;
        case ShopType::Control:
            if (m_ShopControlData) {
                setSprite(shop->GearRailImg, m_ShopControlData->GearRail);
                setSprite(shop->GearStickImg, m_ShopControlData->GearStick);
                setSprite(shop->SteerWheelImg, m_ShopControlData->SteerWheel);
            }
            break;
        case ShopType::Colour:
            break;
    }
    // Switched off first because only the last branch may need it. At most one of the three
    // buttons ends up showing: none for an unlocked item, BtnVideo for a video item, and BtnBuy or
    // BtnBuyNoMoney for a coin item.
    setActive(shop->BtnBuyNoMoney, false);
    if (!item->Lock) {
        setActive(shop->BtnBuy, false);
        setActive(shop->BtnVideo, false);
        // Selecting an item that is already unlocked puts it in use at once, with no further
        // press.
        SetCurrent(item->Index);
        return;
    }
    if (item->WatchVideo) {
        setActive(shop->BtnBuy, false);
        setActive(shop->BtnVideo, true);
        return;
    }
    setActive(shop->BtnVideo, false);
    for (const auto& ref : shop->BtnBuyCoinTexts) {
        if (engine::Text* t = ref.get()) t->setText(std::to_string(item->Coin));
    }
    // Having exactly the price is enough: at a price of 300, a balance of 300 shows BtnBuy and 299
    // shows BtnBuyNoMoney.
    const bool affordable = GGame::Game::User().Coins.Value() >= item->Coin;
    setActive(shop->BtnBuy, affordable);
    setActive(shop->BtnBuyNoMoney, !affordable);
}

// The cell does not select itself; the page is told which cell was clicked and handles the
// selection.
void UIShopItem::OnClick() {
    if (ShopPage* page = m_page.get(); page && m_ShopItemData) page->OnSelect(*this);
}

void UIShopItem::Buy() {
    ShopItemData* item = m_ShopItemData;
    // Buy is also a named operation, so it checks for itself that the item is locked and sold for
    // coins, whatever buttons are showing. Clearing Lock makes a second press do nothing, so the
    // price is taken once.
    if (!item || !item->Lock || item->WatchVideo) return;
    User& user = GGame::Game::User();
    if (user.Coins.Value() < item->Coin) return;
    user.Coins.SetValue(user.Coins.Value() - item->Coin);
    item->Lock = false;
    SetLock(false);
    SetCurrent(item->Index);
    // Saved once the bought item is also the one in use: a record written before that would bring
    // the previous item back into use at the next launch (and the profile's car with it).
    if (m_ShopData) m_ShopData->Save();
    ShopPage* page = m_page.get();
    if (ShopScreen* shop = page ? page->Shop.get() : nullptr) buttonsOff(*shop);
    GAWrapper* ga = GAWrapper::Instance();
    // Analytics comes last: without a wrapper the purchase is already complete and saved.
    if (!ga) return;
    switch (m_type) {
        case ShopType::Car:
            ga->PE_ShopGetCar(item->Index);
            break;
        case ShopType::Control:
            ga->PE_ShopGetControl(item->Index);
            ga->RE_ShopGoldBuySteerWheel(item->Index, item->Coin);
            break;
        case ShopType::Colour:
            ga->PE_ShopGetColor(m_ShopCarData ? m_ShopCarData->Index : 0, item->Index);
            break;
    }
}

void UIShopItem::WatchVideo() {
    ShopItemData* item = m_ShopItemData;
    // The counterpart of the check in Buy: video items are unlocked only here, coin items only
    // there.
    if (!item || !item->Lock || !item->WatchVideo) return;
    Ads* ads = Ads::Instance();
    if (!ads) {
        engine::Log::warning("shop: no ad manager in this run; the video item stays locked");
        return;
    }
    // The reward belongs to the item asked for, even if this cell shows another one (or is gone)
    // when the video ends: the catalogue is held until then.
    engine::ComponentRef<UIShopItem> self(this);
    std::shared_ptr<ShopData> catalogue = m_ShopData;
    // Copied now because the cell's own fields may describe another item by the time the video
    // ends.
    const ShopType type = m_type;
    const int carIndex = m_ShopCarData ? m_ShopCarData->Index : 0;
    ShopCarData* car = m_ShopCarData;
    engine::ComponentRef<ShopPage> pageRef = m_page;
    ads->ShowRewardedVideo(
        [self, catalogue, item, type, carIndex, car, pageRef](bool isReqSucc, bool isRewarded, Advertiser) {
            // Lock is tested again because the item may have been unlocked while the video ran;
            // such a late reward changes nothing and is not counted.
            if (!isReqSucc || !isRewarded || !item->Lock) return;
            UIShopItem* cell = self.get();
            if (cell && cell->m_ShopItemData != item) cell = nullptr;  // it shows another item now
            item->VideoWatched += 1;
            if (cell) cell->ShowProgress();
            // With VideoCount 3, the second video only moves the text to "2/3"; the third brings
            // VideoWatched to 3 and unlocks the item.
            if (item->VideoWatched >= item->VideoCount) {
                item->Lock = false;
                if (cell) {
                    cell->SetLock(false);
                    cell->SetCurrent(item->Index);
                } else if (type == ShopType::Colour) {
                    if (car) car->SetCurrentColour(item->Index);
                } else if (catalogue) {
                    catalogue->SetCurrent(item->Index);
                }
                // The page has its own reference because the cell may be gone or reused while the
                // shop is still open.
                ShopPage* page = pageRef.get();
                if (ShopScreen* shop = page ? page->Shop.get() : nullptr) buttonsOff(*shop);
            }
            if (GAWrapper* ga = GAWrapper::Instance()) {
                switch (type) {
                    case ShopType::Colour:
                        ga->RE_ShopVideoGotColor(carIndex, item->Index);
                        ga->PE_ShopGetColor(carIndex, item->Index);
                        break;
                    case ShopType::Control:
                        ga->RE_ShopVideoGotSteerWheel(item->Index);
                        ga->PE_ShopGetControl(item->Index);
                        break;
                    case ShopType::Car:
                        ga->RE_ShopVideoGotCar(item->Index);
                        ga->PE_ShopGetCar(item->Index);
                        break;
                }
            }
            // Saved after every rewarded video, not just the unlocking one, so partial progress
            // such as 1 of 3 is kept. Coming last, the record also includes the cleared lock and
            // the new item in use.
            if (catalogue) catalogue->Save();
        },
        AdPlacement::ShopVideo);
}

void UIShopItem::Bind(engine::TypeRegistry& registry) {
    registry.component<UIShopItem>("UIShopItem")
        .field("Icon", &UIShopItem::Icon)
        .field("SelectFrame", &UIShopItem::SelectFrame)
        .field("CurrentIcon", &UIShopItem::CurrentIcon)
        .field("Ad", &UIShopItem::Ad)
        .field("Lock", &UIShopItem::Lock)
        .field("AdText", &UIShopItem::AdText)
        .operation("OnClick", &UIShopItem::OnClick)
        .operation("Buy", &UIShopItem::Buy)
        .operation("WatchVideo", &UIShopItem::WatchVideo);
}
