#pragma once
// One cell of the shop screen: the picture of the item it shows, its selection frame and its
// in-use, lock and video markers with the video progress. Selecting it puts an owned item in use
// or offers the buy or video button; it buys for coins and unlocks by rewarded videos.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ShopCarData;
class ShopCars;
class ShopColourData;
class ShopControlData;
class ShopControls;
class ShopData;
class ShopItemData;
class ShopPage;

class UIShopItem : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    enum class ShopType { Car = 0, Control = 1, Colour = 2 };

    // Scene-set
    engine::ComponentRef<engine::Image> Icon;
    engine::ObjectRef SelectFrame, CurrentIcon, Ad, Lock;  // frame; in use; video item; locked
    engine::ComponentRef<engine::Text> AdText;             // "watched/needed"

    // The item shown and its catalogue (the catalogues are shared assets, kept alive here)
    std::shared_ptr<ShopCars> m_ShopCars;
    ShopCarData* m_ShopCarData = nullptr;
    std::shared_ptr<ShopControls> m_ShopControls;
    ShopControlData* m_ShopControlData = nullptr;
    ShopColourData* m_ShopColourData = nullptr;
    ShopType m_type = ShopType::Car;
    engine::ComponentRef<ShopPage> m_page;
    ShopItemData* m_ShopItemData = nullptr;
    bool IsSelect = false;
    std::shared_ptr<ShopData> m_ShopData;  // saves the item: cars for cars and colours

    /// Shows a car.
    void SetData(ShopPage& page, std::shared_ptr<ShopCars> cars, ShopCarData& carData);
    /// Shows a steering control (its steering wheel as the icon).
    void SetData(ShopPage& page, std::shared_ptr<ShopControls> controls, ShopControlData& controlData);
    /// Shows a colour of a car.
    void SetData(ShopPage& page, std::shared_ptr<ShopCars> cars, ShopCarData& carData, ShopColourData& colourData);
    /// Markers, selection and video progress from the item.
    void Refresh();
    /// The in-use marker; a control shown in use also resets the run's steering control.
    void SetCurrent(bool inUse);
    /// Puts the item in use (a colour: on its car), then the page's cells follow.
    void SetCurrent(int idx);
    void SetLock(bool locked);
    void RefreshCurrent();
    /// Selects or deselects; a selected item sets the buttons (and an owned one goes in use).
    void SetSelect(bool sel);
    /// The cell's button: the page selects it.
    void OnClick();
    /// Buys a locked coin item the player can afford.
    void Buy();
    /// Asks for a rewarded video for a locked video item.
    void WatchVideo();

private:
    void ShowProgress();
};
