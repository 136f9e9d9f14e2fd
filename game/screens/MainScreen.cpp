#include "game/screens/MainScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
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
    const int reached = GGame::Game::User().LevelNum();
    const int columns = std::clamp(Columns, 1, kMaxColumns);
    const int last = reached + std::clamp(ExtraLevels, 0, kMaxExtraLevels);
    // A window of levels around the profile's: a far level must not build a cell for every level before it.
    // The window starts at a row's first cell, so cells keep their column.
    const int first = (std::max(0, reached - 1 - kLevelsBefore) / columns) * columns + 1;
    for (int lv = first; lv <= last; ++lv) {
        engine::GameObject* cell = world().instantiate(LevelItemTemplate, list);
        if (!cell) return;
        cell->setName(std::to_string(lv));
        if (auto* rect = cell->getComponent<engine::RectTransform>()) {
            int i = lv - first;
            float x = (static_cast<float>(i % columns) - static_cast<float>(columns - 1) / 2.0f) * CellSize;
            const int row = i / columns;
            float y = -static_cast<float>(row) * CellSize - CellSize / 2.0f;
            rect->setAnchoredPosition({x, y});
        }
        if (auto* item = cell->getComponent<LevelItem>()) item->Reset(lv);
    }
    // The list opens at the row of the level to play next, two rows below the top when it can.
    m_rows = (last - first + columns) / columns;
    int currentRow = (reached - first) / columns;
    setScroll(static_cast<float>(currentRow - 2) * CellSize);
}

float MainScreen::maxScroll() const {
    // The last row may come up to the list's bottom edge.
    engine::GameObject* list = Levels.get();
    auto* rect = list ? list->getComponent<engine::RectTransform>() : nullptr;
    float height = rect ? rect->sizeDelta.y : 0.0f;
    return std::max(0.0f, static_cast<float>(m_rows) * CellSize - height);
}

void MainScreen::setScroll(float offset) {
    m_scroll = std::clamp(offset, 0.0f, maxScroll());
    engine::GameObject* list = Levels.get();
    auto* rect = list ? list->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    if (!m_listTopKnown) {
        m_listTop = rect->anchoredPosition().y;
        m_listTopKnown = true;
    }
    rect->setAnchoredPosition({rect->anchoredPosition().x, m_listTop + m_scroll});
    // Cells scrolled above the list's top edge or below its bottom are hidden: nothing clips them.
    float height = rect->sizeDelta.y;
    for (engine::Transform* child : list->transform().children()) {
        auto* item = child->gameObject().getComponent<LevelItem>();
        auto* cellRect = child->gameObject().getComponent<engine::RectTransform>();
        if (!item || !cellRect || child->gameObject().destroyQueued()) continue;
        float top = cellRect->anchoredPosition().y + m_scroll + CellSize / 2.0f;
        bool inside = top <= 0.5f && top - CellSize >= -height - 0.5f;
        if (child->gameObject().activeSelf() != inside) child->gameObject().setActive(inside);
    }
}

void MainScreen::onDrag(const engine::PointerEvent& event) {
    auto* canvas = gameObject().getComponentInParent<engine::Canvas>();
    float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    // Screen y grows upwards; dragging up moves the list up, showing later rows.
    setScroll(m_scroll + event.delta.y / scale);
}

void MainScreen::Bind(engine::TypeRegistry& registry) {
    registry.component<MainScreen>("MainScreen")
        .field("Levels", &MainScreen::Levels)
        .field("LevelItemTemplate", &MainScreen::LevelItemTemplate)
        .field("ExtraLevels", &MainScreen::ExtraLevels)
        .field("Columns", &MainScreen::Columns)
        .field("CellSize", &MainScreen::CellSize)
        .operation("ClickSetting", &MainScreen::ClickSetting)
        .operation("RefreshLevelList", &MainScreen::RefreshLevelList);
}
