#pragma once
// The touch-gesture service: the fingers on the screen, from touches and from the mouse's left
// button (a mouse that only hovers is no finger). At the start of every frame it takes the
// frame's events — SDL's in a window, and any fed in by hand (scripts, replays, tests) — in the
// order they happened, hands presses, drags and releases to the user interface, and updates:
//   - the current fingers with their start, previous-frame, previous-step and current screen
//     positions;
//   - the fingers lifted during this frame, each reported in that frame only.
// Positions are pixels from the bottom-left corner, y up, as Camera's screen positions.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/input/Finger.h"
#include "engine/input/PointerEvent.h"

union SDL_Event;

namespace engine {

class Camera;
class World;

class Input : public System {
public:
    /// One change of one finger, as it arrives (what a recording stores and a replay feeds back).
    struct FingerEvent {
        enum class Kind { Press, Move, Release };
        Kind kind = Kind::Press;
        int id = 0;
        glm::vec2 position{0.0f};
        bool isMouse = false;
    };

    /// With `readSdlEvents` each frame start empties SDL's event queue (window runs); headless,
    /// fingers come only from feed().
    /// Registers itself with `world` for the frame phases until it is destroyed.
    Input(World& world, bool readSdlEvents);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Fingers
    /// The fingers down now, in the order they went down; with `ignoreStartedOverUi`, without
    /// those that went down on the user interface.
    std::vector<Finger> fingers(bool ignoreStartedOverUi = false) const;
    /// The finger of that id, or nullptr.
    const Finger* finger(int id) const;
    /// The fingers that came up during this frame, with their start and end positions.
    const std::vector<Finger>& liftedFingers() const { return m_lifted; }

    /// How far a finger moved in the world since the previous frame, at `depth` world units in
    /// front of the camera (along its forward axis): its previous and current screen positions
    /// projected to that depth, subtracted.
    static glm::vec3 worldDelta(const Finger& finger, const Camera& camera, float depth);
    /// The same since the previous physics step (Finger::stepDelta): frames without a step add
    /// their movement to the next step, and a frame with two steps moves in the first only.
    static glm::vec3 worldStepDelta(const Finger& finger, const Camera& camera, float depth);

    // Listeners (each returns an id for removeListener)
    /// The user interface: gets every press, drag and release. A press for which it returns true
    /// landed on an interactable element: that finger counts as started over the UI.
    int addPointerHandler(std::function<bool(const PointerEvent&)> handler);
    /// A finger went down / came up (with start and end positions).
    int addFingerDownListener(std::function<void(const Finger&)> listener);
    int addFingerUpListener(std::function<void(const Finger&)> listener);
    /// Every finger event as it is applied (recordings).
    int addFingerEventListener(std::function<void(const FingerEvent&)> listener);
    /// Every SDL event that is not a finger's (keys, window, quit): the program's own keys.
    int addEventHook(std::function<void(const SDL_Event&)> hook);
    void removeListener(int id);

    // Feeding
    /// Queues a finger event for the next frame start, after that frame's SDL events.
    void feed(const FingerEvent& event) { m_fed.push_back(event); }
    /// Queues a press of the key named `name` (SDL's names: "F1", "Escape") for the next frame
    /// start, where the event hooks get it as a key-down from the window; false when no key has
    /// that name. Scripts and replays press keys this way, with or without a window.
    bool feedKey(std::string_view name);
    /// Whether `name` names a key.
    static bool isKeyName(std::string_view name);
    /// The name of the key of a key-down event ("F1"); "" for any other event.
    static std::string keyDownName(const SDL_Event& event);
    /// The window was asked to close.
    bool quitRequested() const { return m_quit; }

    // The frame phase
    void frameStart() override;
    /// After the step hooks of each physics step: the fingers' step positions catch up.
    void physicsStep(float step) override;
    /// Early in the frame's start, after anything that feeds fingers (a scenario, a replay); in
    /// each physics step after the step tweens and before the simulation.
    SystemOrder order() const override { return SystemOrder::Input; }

private:
    void pumpSdl(std::vector<FingerEvent>& out);
    void apply(const FingerEvent& e);
    bool sendPointer(const PointerEvent& e);

    World& m_world;
    bool m_readSdl;
    bool m_quit = false;
    std::vector<Finger> m_fingers;
    std::vector<Finger> m_lifted;
    std::vector<FingerEvent> m_fed;
    std::vector<int> m_fedKeys;           // SDL scancodes
    std::map<long long, int> m_touchIds;  // SDL's finger ids to ours
    int m_nextTouchId = 1;
    int m_nextListener = 1;
    std::vector<std::pair<int, std::function<bool(const PointerEvent&)>>> m_pointerHandlers;
    std::vector<std::pair<int, std::function<void(const Finger&)>>> m_downListeners;
    std::vector<std::pair<int, std::function<void(const Finger&)>>> m_upListeners;
    std::vector<std::pair<int, std::function<void(const FingerEvent&)>>> m_eventListeners;
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> m_eventHooks;
};

}  // namespace engine
