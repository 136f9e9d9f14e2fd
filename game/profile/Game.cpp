#include "game/profile/Game.h"

namespace GGame {

::User& Game::User() { return cached(user); }

LevelManager1& Game::LevelManager() { return cached(levelManager); }

void Game::Reset() {
    user.reset();
    levelManager.reset();
    s_isAnalysisInited = false;
    s_isAdsInited = false;
}

}  // namespace GGame
