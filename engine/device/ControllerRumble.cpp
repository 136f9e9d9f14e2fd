#include "engine/device/ControllerRumble.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

ControllerRumble::~ControllerRumble() {
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::play(float strength, int milliseconds) {
    if (milliseconds <= 0 || !findController()) return false;
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    return SDL_GameControllerRumble(m_controller, level, level, static_cast<Uint32>(milliseconds)) == 0;
}

// The subsystem starts on the first request, so runs that never vibrate never touch it; a
// controller plugged in later is found at the next request after it is detached or absent.
bool ControllerRumble::findController() {
    if (m_failed) return false;
    if (!m_started) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::debug(std::string("no game controller rumble: ") + SDL_GetError());
            m_failed = true;
            return false;
        }
        m_started = true;
    }
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return true;
    if (m_controller) SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        m_controller = SDL_GameControllerOpen(i);
        if (m_controller) return true;
    }
    return false;
}

}  // namespace engine
