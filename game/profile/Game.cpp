/*
 * Hands out the long-lived services from cached shared pointers, which fill on first access and
 * stay filled until Reset drops them.
 */
#include "game/profile/Game.h"

namespace GGame {

::User& Game::User() { return cached(user); }

LevelManager1& Game::LevelManager() { return cached(levelManager); }

::SkinManager& Game::SkinManager() { return cached(skinManager); }

::EventManager& Game::EventManager() { return cached(eventManager); }

void Game::Reset() {
    user.reset();
    levelManager.reset();
    skinManager.reset();
    eventManager.reset();
    s_isAnalysisInited = false;
    s_isAdsInited = false;
}

}  // namespace GGame
