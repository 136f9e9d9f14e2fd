/*
 * Draws one level cell by comparing its number with the profile's level, and passes taps to the
 * enclosing MainScreen. Reset must run before a tap means anything, since the stored level starts
 * at 0.
 */
#include "game/screens/LevelItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/profile/Game.h"
#include "game/screens/MainScreen.h"

void LevelItem::Reset(int lv) {
    m_level = lv;
    int reached = GGame::Game::User().LevelNum();
    if (engine::Text* text = LevelText.get()) {
        text->setText(std::to_string(lv));
        text->setColor(lv <= reached ? LevelTextColorUnlock : LevelTextColorLock);
    }
    // All markers go off first, so a cell that is Reset for another level does not keep its old
    // one.
    for (const engine::ObjectRef* marker : {&UnlockStatus, &NewStatus, &LockStatus}) {
        if (engine::GameObject* o = marker->get()) o->setActive(false);
    }
    // With the profile at level 5, cell 4 shows UnlockStatus, cell 5 NewStatus and cell 6
    // LockStatus.
    const engine::ObjectRef& on = lv < reached ? UnlockStatus : (lv == reached ? NewStatus : LockStatus);
    if (engine::GameObject* o = on.get()) o->setActive(true);
}

void LevelItem::OnClick() {
    // Locked levels are passed on too; the hall ignores those above the profile's level.
    if (MainScreen* hall = gameObject().getComponentInParent<MainScreen>()) hall->OnClickLevel(m_level);
}

void LevelItem::Bind(engine::TypeRegistry& registry) {
    registry.component<LevelItem>("LevelItem")
        .field("LevelTextColorUnlock", &LevelItem::LevelTextColorUnlock)
        .field("LevelTextColorLock", &LevelItem::LevelTextColorLock)
        .field("LevelText", &LevelItem::LevelText)
        .field("UnlockStatus", &LevelItem::UnlockStatus)
        .field("NewStatus", &LevelItem::NewStatus)
        .field("LockStatus", &LevelItem::LockStatus)
        .operation("OnClick", &LevelItem::OnClick);
}
