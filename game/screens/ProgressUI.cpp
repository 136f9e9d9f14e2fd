/*
 * Writes a level number, a fill amount and a result text into widgets set by the scene.
 * RefreshResultUI reads level and progress from the game controller and passes them through
 * SetLevel and SetProgresss, which also work alone with the caller's values. A widget reference
 * that resolves to nothing is skipped.
 */
#include "game/screens/ProgressUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlay.h"

namespace {
void setText(const engine::ComponentRef<engine::Text>& ref, const std::string& value) {
    if (engine::Text* t = ref.get()) t->setText(value);
}
}  // namespace

void ProgressUI::SetLevel(int lv) {
    setText(CurrLevelNum1, std::to_string(lv));
    setText(CurrLevelNum2, std::to_string(lv));
    setText(NextLevelNum1, std::to_string(lv + 1));
    setText(NextLevelNum2, std::to_string(lv + 1));
}

void ProgressUI::SetProgresss(float p) {
    float t = std::clamp(p, 0.0f, 1.0f);
    // The range maps progress to fill linearly: with a range of 0.1 to 0.9, p = 0.25 gives 0.1 +
    // 0.8 * 0.25 = 0.3.
    if (engine::Image* bar = ProgressBar.get())
        bar->setFillAmount(ProgressBarRange.x + (ProgressBarRange.y - ProgressBarRange.x) * t);
}

void ProgressUI::RefreshResultUI(bool succ) {
    GamePlay* play = GamePlay::Instance();
    // Without a game controller the display falls back to level 1 and progress 0.
    int level = play ? play->CurrentLevel : 1;
    float progress = play ? play->Progress() : 0.0f;
    SetLevel(level);
    SetProgresss(progress);
    engine::Text* cleared = CleardText.get();
    engine::Text* completed = CompletedText.get();
    if (cleared) cleared->gameObject().setActive(succ);
    if (completed) completed->gameObject().setActive(!succ);
    if (succ) {
        if (cleared) cleared->setText("Level " + std::to_string(level) + " cleared!");
    } else if (completed) {
        // The cast drops the fraction, so progress 0.996 reads "99% completed".
        completed->setText(std::to_string(static_cast<int>(progress * 100.0f)) + "% completed");
    }
}

void ProgressUI::Bind(engine::TypeRegistry& registry) {
    registry.component<ProgressUI>("ProgressUI")
        .field("CurrLevelNum1", &ProgressUI::CurrLevelNum1)
        .field("CurrLevelNum2", &ProgressUI::CurrLevelNum2)
        .field("NextLevelNum1", &ProgressUI::NextLevelNum1)
        .field("NextLevelNum2", &ProgressUI::NextLevelNum2)
        .field("ProgressBar", &ProgressUI::ProgressBar)
        .field("ProgressBarRange", &ProgressUI::ProgressBarRange)
        .field("CompletedText", &ProgressUI::CompletedText)
        .field("CleardText", &ProgressUI::CleardText);
}
