/*
 * Runs the shop overlay: it switches pages, turns swipes into group changes and passes buy and
 * video clicks to the selected cell. onStart shows the first page through SetPage; after that
 * m_currentPage receives the swipes, while the pages fill the shared cells themselves. The
 * selection isn't stored here: SelectedItem() looks through the cells each time. The finger
 * listener is added in onEnable and removed in onDisable.
 */
#include "game/screens/ShopScreen.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/Game.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ShopPage.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIShopItem.h"

void ShopScreen::onEnable() {
    UIScreen::onEnable();
    if (engine::Input* input = world().findSystem<engine::Input>()) {
        // The listener holds a ComponentRef and tests it at each call instead of relying on a raw
        // this pointer.
        engine::ComponentRef<ShopScreen> self(this);
        m_fingerListener = input->addFingerUpListener([self](const engine::Finger& finger) {
            if (ShopScreen* shop = self.get(); shop && shop->isActiveAndEnabled()) shop->OnFingerUp(finger);
        });
    }
}

void ShopScreen::onDisable() {
    if (m_fingerListener != 0) {
        if (engine::Input* input = world().findSystem<engine::Input>()) input->removeListener(m_fingerListener);
        // 0 means no listener. It is reset even when the input system is gone, so a repeated
        // disable has nothing to remove.
        m_fingerListener = 0;
    }
    UIScreen::onDisable();
}

void ShopScreen::onStart() {
    // Must come before SetPage: if the first page is the controls page, its SetActive turns the
    // preview on, and hiding it afterwards would undo that.
    HideControlsPreview();
    if (!Pages.empty()) SetPage(Pages.front().get());
}

void ShopScreen::onUpdate() {
    // Read from the profile at each update, so the label follows a purchase without being told of
    // it.
    if (engine::Text* coins = CoinText.get()) coins->setText(std::to_string(GGame::Game::User().Coins.Value()));
}

void ShopScreen::SetPage(ShopPage* page) {
    // A click on the tab already shown stops here, so it resets neither the group nor the
    // selection.
    if (!page || m_currentPage.get() == page) return;
    // Set before the pages are called, so the new page is already the current one while its
    // SetActive runs.
    m_currentPage = engine::ComponentRef<ShopPage>(page);
    for (const auto& ref : Pages) {
        ShopPage* p = ref.get();
        if (!p) continue;
        if (p == page) {
            p->SetActive();
        } else {
            p->SetInactive();
        }
    }
}

void ShopScreen::ShowControlsPreview() {
    if (engine::GameObject* o = SteerWheelPreview.get()) o->setActive(true);
    if (engine::GameObject* o = GearPreview.get()) o->setActive(true);
    if (engine::Animator* a = Anim.get()) a->setBool("page_controls", true);
}

void ShopScreen::HideControlsPreview() {
    if (engine::GameObject* o = SteerWheelPreview.get()) o->setActive(false);
    if (engine::GameObject* o = GearPreview.get()) o->setActive(false);
    if (engine::Animator* a = Anim.get()) a->setBool("page_controls", false);
}

void ShopScreen::OnFingerUp(const engine::Finger& finger) {
    engine::RectTransform* area = PageRect.get();
    // Only the starting point counts; the finger may be lifted outside the page area.
    if (!area || !area->containsScreenPoint(finger.startPosition)) return;
    engine::UiSystem* ui = engine::UiSystem::current();
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(0.0f);
    // Avoids a division by zero below when there is no UI system or it has no size yet.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    // Distances are shares of the screen's width and height. On a 1000 by 2000 screen, a move of
    // 150 to the left gives dx = -0.15 and dy = 0, a length of 0.15, which is over 0.1 and calls
    // NextPage; a move of 80 gives 0.08 and is ignored.
    const float dx = (finger.position.x - finger.startPosition.x) / screen.x;
    const float dy = (finger.position.y - finger.startPosition.y) / screen.y;
    if (std::sqrt(dx * dx + dy * dy) <= 0.1f) return;
    ShopPage* page = m_currentPage.get();
    if (!page) return;
    if (dx > 0.0f) {
        page->LastPage();
    } else {
        page->NextPage();
    }
}

void ShopScreen::HideItemButtons() {
    for (engine::Button* b : {BtnBuy.get(), BtnBuyNoMoney.get(), BtnVideo.get()}) {
        if (b) b->gameObject().setActive(false);
    }
}

UIShopItem* ShopScreen::SelectedItem() const {
    for (const auto& ref : ShopItems) {
        UIShopItem* cell = ref.get();
        // The first match in cell order wins. FillCells relies on the nullptr result to hide the
        // item buttons when the selected item is in another group.
        if (cell && cell->IsSelect) return cell;
    }
    return nullptr;
}

void ShopScreen::OnClickBuy() {
    if (UIShopItem* cell = SelectedItem()) cell->Buy();
}

void ShopScreen::OnClickWatchVideo() {
    if (UIShopItem* cell = SelectedItem()) cell->WatchVideo();
}

void ShopScreen::OnClickClose() {
    // After this call no member of the overlay is used: the run screen is reached through the
    // manager, and is told of the closing if both exist.
    world().destroy(&gameObject());
    if (UIManager* ui = UIManager::Instance()) {
        if (GameScreen* game = ui->GameScreen.get()) game->OnCloseShop();
    }
}

engine::Color ShopScreen::TabColor(bool shown) const {
    const size_t i = shown ? 0 : 1;
    // A list with a single colour colours the tab shown and leaves the others white.
    return i < TabBgColors.size() ? TabBgColors[i] : engine::Color::white();
}

void ShopScreen::Bind(engine::TypeRegistry& registry) {
    // The strings are the names that templates and bound controls use, so changing one breaks
    // whatever refers to it. m_currentPage isn't registered, as SetPage sets it at run time.
    registry.component<ShopScreen>("ShopScreen")
        .field("Anim", &ShopScreen::Anim)
        .field("SteerWheelPreview", &ShopScreen::SteerWheelPreview)
        .field("GearPreview", &ShopScreen::GearPreview)
        .field("PageRect", &ShopScreen::PageRect)
        .field("GearRailImg", &ShopScreen::GearRailImg)
        .field("GearStickImg", &ShopScreen::GearStickImg)
        .field("SteerWheelImg", &ShopScreen::SteerWheelImg)
        .field("Pages", &ShopScreen::Pages)
        .field("TabBgColors", &ShopScreen::TabBgColors)
        .field("Title", &ShopScreen::Title)
        .field("ShopItems", &ShopScreen::ShopItems)
        .field("PagePoints", &ShopScreen::PagePoints)
        .field("PageSelectPoints", &ShopScreen::PageSelectPoints)
        .field("BtnBuy", &ShopScreen::BtnBuy)
        .field("BtnBuyNoMoney", &ShopScreen::BtnBuyNoMoney)
        .field("BtnVideo", &ShopScreen::BtnVideo)
        .field("BtnBuyCoinTexts", &ShopScreen::BtnBuyCoinTexts)
        .field("CoinText", &ShopScreen::CoinText)
        .operation("OnClickBuy", &ShopScreen::OnClickBuy)
        .operation("OnClickWatchVideo", &ShopScreen::OnClickWatchVideo)
        .operation("OnClickClose", &ShopScreen::OnClickClose)
        .operation("ShowControlsPreview", &ShopScreen::ShowControlsPreview)
        .operation("HideControlsPreview", &ShopScreen::HideControlsPreview);
}
