/*
 * Fills one skin cell from a catalogue record and switches its decorations. Setup stores the
 * record first, because the icon and the frame are both derived from it. The frame, the highlight
 * and the unlock effect are separate objects shown by activating them, and an unset reference is
 * skipped, so a cell may lack any of them.
 */
#include "game/screens/CarSkinItemUI.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/profile/Game.h"
#include "game/shop/CarSkinInfo.h"
#include "game/shop/SkinManager.h"

namespace {

void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::GameObject* o = ref.get()) o->setActive(on);
}

}  // namespace

void CarSkinItemUI::onStart() {
    if (engine::Animator* anim = Anim.get()) anim->gameObject().setActive(false);
}

void CarSkinItemUI::Setup(std::shared_ptr<CarSkinInfo> data) {
    Data = std::move(data);
    RefreshIcon();
    // With no record the test stops at Data, so the catalogue is not asked and the frame is
    // hidden.
    SetSelect(Data && GGame::Game::SkinManager().CurrentSkinId.Value() == Data->SkinId);
    SetRandoming(false);
}

void CarSkinItemUI::RefreshIcon() {
    engine::Image* icon = Icon.get();
    if (!icon) return;
    // A missing record takes the same branch as a locked skin and shows UnlockSprite.
    if (Data && Data->IsUnlock) {
        icon->setTexture(Data->GetIconprite(), Data->IconPath());
    } else {
        icon->setSprite(UnlockSprite);
    }
}

void CarSkinItemUI::SetSelect(bool sel) { setActive(BgSelect, sel); }

void CarSkinItemUI::SetRandoming(bool b) { setActive(BgRandoming, b); }

void CarSkinItemUI::PlayunlockAnim() {
    engine::Animator* anim = Anim.get();
    if (!anim) return;
    // onStart leaves the effect's object inactive, so it is activated before the state is played.
    anim->gameObject().setActive(true);
    anim->play("Play", 0, 0.0f);
}

void CarSkinItemUI::OnClick() {
    if (onClick) onClick(*this);
}

void CarSkinItemUI::Bind(engine::TypeRegistry& registry) {
    registry.component<CarSkinItemUI>("CarSkinItemUI")
        .field("Icon", &CarSkinItemUI::Icon)
        .field("UnlockSprite",
               [](CarSkinItemUI& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.UnlockSprite); })
        .field("BgSelect", &CarSkinItemUI::BgSelect)
        .field("BgRandoming", &CarSkinItemUI::BgRandoming)
        .field("Anim", &CarSkinItemUI::Anim)
        .operation("PlayunlockAnim", &CarSkinItemUI::PlayunlockAnim)
        .operation("OnClick", &CarSkinItemUI::OnClick);
}
