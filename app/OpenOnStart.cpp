/*
 * At each frame end, checks whether the game play object exists, is in its game state and has its
 * stage ready, then opens the screen.
 */
#include "app/OpenOnStart.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/ScreenOpeners.h"

namespace app {

OpenOnStart::OpenOnStart(engine::World& world, std::string screen, std::function<void(int)> exit)
    : m_world(world), m_screen(std::move(screen)), m_exit(std::move(exit)) {
    m_world.addSystem(this);
}

OpenOnStart::~OpenOnStart() { m_world.removeSystem(this); }

void OpenOnStart::frameEnd() {
    if (m_done) return;
    GamePlay* play = GamePlay::Instance();
    if (!play || !play->IsGameState() || !play->IsStageReady) return;
    // Set before the attempt, so a screen that fails to open is not tried again next frame.
    m_done = true;
    if (std::string why = ScreenOpeners::open(m_world, m_screen); !why.empty()) {
        engine::Log::error("--open " + m_screen + ": " + why);
        m_exit(kFailedExitCode);
    }
}

}  // namespace app
