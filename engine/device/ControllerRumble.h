#pragma once
// Vibration on the desktop: the rumble of the first connected game controller (SDL). With no
// controller, or where the controller subsystem cannot start, a request does nothing.

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name for its type

namespace engine {

class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    /// Rumbles at `strength` (0..1, clamped) for `milliseconds`. Returns whether a controller
    /// took the request.
    bool play(float strength, int milliseconds);

private:
    bool findController();

    bool m_started = false;  // the controller subsystem was started by this object
    bool m_failed = false;   // it cannot start here; do not try again
    _SDL_GameController* m_controller = nullptr;
};

}  // namespace engine
