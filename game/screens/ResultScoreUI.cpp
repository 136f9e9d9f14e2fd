/*
 * Fills the score texts from two sources: the run score and record flag come from the game
 * controller, the best score from the profile. The values are read only when Refresh runs, so it
 * has to be called again after they change.
 */
#include "game/screens/ResultScoreUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"

void ResultScoreUI::Refresh() {
    GamePlay* play = GamePlay::Instance();
    if (engine::Text* t = ScoreText.get()) t->setText(std::to_string(play ? play->Score() : 0));
    engine::Text* best = BestScoreText.get();
    if (best) best->setText("Best score: " + std::to_string(GGame::Game::User().BestScore.Value()));
    // Without a controller there is no record, so the best score shows beside a run score of 0.
    bool record = play && play->IsNewRecord;
    if (best) best->gameObject().setActive(!record);
    if (engine::GameObject* marker = NewRecord.get()) marker->setActive(record);
}

void ResultScoreUI::Bind(engine::TypeRegistry& registry) {
    registry.component<ResultScoreUI>("ResultScoreUI")
        .field("ScoreText", &ResultScoreUI::ScoreText)
        .field("NewRecord", &ResultScoreUI::NewRecord)
        .field("BestScoreText", &ResultScoreUI::BestScoreText)
        .operation("Refresh", &ResultScoreUI::Refresh);
}
