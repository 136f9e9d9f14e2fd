#include "game/screens/MainScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFramework/TransformExtension.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/screens/LevelItem.h"
#include "game/screens/UIManager.h"

void MainScreen::onEnable() {
    UIScreen::onEnable();
    RefreshLevelList();
}

void MainScreen::ClickSetting() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSettingScreen();
}

void MainScreen::OnClickLevel(int lv) {
    if (lv > GGame::Game::User().LevelNum()) return;
    GamePlay* play = GamePlay::Instance();
    if (!play) return;
    play->ChooseLevel(lv);
    play->ResetGame(false);
    play->EnterGameState();
}

void MainScreen::RefreshLevelList() {
    engine::GameObject* list = Levels.get();
    if (!list || !LevelItemTemplate.valid()) return;
    // Cells are rebuilt at once (not deferred) so that the new ones take their names at once.
    for (engine::Transform* child : TransformExtension::GetAllChildren(list->transform())) {
        if (child->parent() == &list->transform()) child->gameObject().setActive(false);
    }
    TransformExtension::DestroyChildren(list->transform());
    int last = GGame::Game::User().LevelNum() + ExtraLevels;
    int columns = Columns > 0 ? Columns : 1;
    for (int lv = 1; lv <= last; ++lv) {
        engine::GameObject* cell = world().instantiate(LevelItemTemplate, list);
        if (!cell) return;
        cell->setName(std::to_string(lv));
        if (auto* rect = cell->getComponent<engine::RectTransform>()) {
            int i = lv - 1;
            float x = (static_cast<float>(i % columns) - static_cast<float>(columns - 1) / 2.0f) * CellSize;
            float y = -static_cast<float>(i / columns) * CellSize - CellSize / 2.0f;
            rect->setAnchoredPosition({x, y});
        }
        if (auto* item = cell->getComponent<LevelItem>()) item->Reset(lv);
    }
}
