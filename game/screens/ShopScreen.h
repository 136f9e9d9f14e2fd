#pragma once
// The shop overlay that the run screen's shop button opens under Top: tabbed pages (cars,
// colours of the selected car, steering controls) over one set of six item cells, swiped
// between groups of six, with the buy, not-affordable and video buttons of the selected item and
// a preview of the selected steering control. Several overlays may be open; all work on the same
// catalogues.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ObjectRef.h"
#include "game/screens/UIScreen.h"

namespace engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
struct Finger;
}  // namespace engine

class ShopPage;
class UIShopItem;

class ShopScreen : public UIScreen {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Animator> Anim;  // bool "page_controls": the controls page's layout
    engine::ObjectRef SteerWheelPreview, GearPreview;
    engine::ComponentRef<engine::RectTransform> PageRect;  // where swipes start
    engine::ComponentRef<engine::Image> GearRailImg, GearStickImg, SteerWheelImg;
    std::vector<engine::ComponentRef<ShopPage>> Pages;  // the first is shown at opening
    engine::ComponentRef<ShopPage> m_currentPage;
    std::vector<engine::Color> TabBgColors;  // 0: the tab of the page shown, 1: the others
    engine::ComponentRef<engine::Text> Title;
    std::vector<engine::ComponentRef<UIShopItem>> ShopItems;  // the cells, shared by the pages
    std::vector<engine::ObjectRef> PagePoints;                // one dot per group
    std::vector<engine::ObjectRef> PageSelectPoints;          // the highlighted dot per group
    engine::ComponentRef<engine::Button> BtnBuy, BtnBuyNoMoney, BtnVideo;
    std::vector<engine::ComponentRef<engine::Text>> BtnBuyCoinTexts;  // price labels
    engine::ComponentRef<engine::Text> CoinText;                      // the player's coins

    /// Shows `page` (nothing if it is shown already): it gets SetActive, every other SetInactive.
    void SetPage(ShopPage* page);
    void ShowControlsPreview();
    void HideControlsPreview();
    /// A lifted finger that started in the page area and moved more than a tenth of the screen:
    /// to the right the previous group, any other way the next.
    void OnFingerUp(const engine::Finger& finger);
    /// The first selected cell buys its item.
    void OnClickBuy();
    /// The first selected cell asks for a rewarded video for its item.
    void OnClickWatchVideo();
    /// The overlay goes.
    void OnClickClose();

    /// The tab colour for the page shown (true) or another (false); white without colours.
    engine::Color TabColor(bool shown) const;
    /// The buy, not-affordable and video buttons off.
    void HideItemButtons();
    /// The first selected cell, or nullptr.
    UIShopItem* SelectedItem() const;

protected:
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    int m_fingerListener = 0;
};
