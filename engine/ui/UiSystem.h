#pragma once
// The user interface of a World: the screen it covers, the safe area, the canvases, and the
// pointer events. Fingers come in through pointerDown / pointerMove / pointerUp (from the input
// layer in a window, from scripts and tests headless); each press goes to the topmost raycast
// target under it, in drawing order (canvases by sort order, then hierarchy order, later drawn on
// top), and from there to the nearest pointer handler on that object or its parents. Release and
// drag of that finger go to the same handler; a release over the same handler without moving
// beyond the tap distance is a tap.
//
// Drawing is the painter's (UiPainter): in a window the interface goes to the renderer as screen
// pictures over the 3D scene; headless nothing is drawn and everything else works the same.
//
//   engine::UiSystem ui(world);        // registers itself; destroy it before the world
//   ui.setScreenSize({1080, 1920});
//   bool overUi = ui.pointerDown(0, {540, 960});

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/core/System.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class PointerHandler;
class UiPainter;
class World;

/// Insets of the safe area from the screen's edges, pixels.
struct SafeAreaInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

class UiSystem : public System {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UI system of the running world, or nullptr.
    static UiSystem* current();

    // Screen
    /// Screen size in pixels; canvases and safe areas follow at once.
    void setScreenSize(const glm::vec2& pixels);
    glm::vec2 screenSize() const { return m_screenSize; }
    void setSafeAreaInsets(const SafeAreaInsets& insets);
    const SafeAreaInsets& safeAreaInsets() const { return m_insets; }
    /// The safe area in pixels (origin bottom-left, y up), above any reserved bottom strip.
    UiRect safeArea() const;
    /// Pixels at the bottom of the screen that something outside the interface covers (a banner
    /// ad); 0: none. Safe areas keep above it, so that no control lies under the strip.
    void setBottomReserve(float pixels);
    float bottomReserve() const { return m_bottomReserve; }
    /// The insets that leave `area` (pixels, origin bottom-left) of the current screen.
    void setSafeArea(const UiRect& area);
    /// "top,bottom,left,right" in whole pixels, none negative; nothing when malformed.
    static std::optional<SafeAreaInsets> parseSafeArea(std::string_view text);

    // Pointer input (screen pixels, origin bottom-left, y up)
    /// A finger went down. It goes to the topmost raycast target under it; true when that is a
    /// control or a blocker (the finger started over the interface), false when nothing or only a
    /// touch surface took it (a touch surface still gets the finger's events: the game's steering).
    bool pointerDown(int pointerId, const glm::vec2& position);
    /// A finger moved; true when it started over the interface.
    bool pointerMove(int pointerId, const glm::vec2& position);
    /// A finger was lifted; true when it started over the interface.
    bool pointerUp(int pointerId, const glm::vec2& position);
    /// The input layer's entry: a press, drag or release of one finger, as pointerDown /
    /// pointerMove / pointerUp; true when the finger started over the interface.
    bool handlePointer(const PointerEvent& event);
    /// Whether the finger went down on a control or blocker and is still down.
    bool isPointerOverUi(int pointerId) const;
    /// Movement in pixels beyond which a press is a drag, not a tap.
    float tapDistance = 12.0f;

    // Look-ups
    /// The topmost object whose raycast target catches the point, or nullptr.
    GameObject* raycast(const glm::vec2& position) const;
    /// Every drawn canvas root, in drawing order.
    std::vector<Canvas*> canvasesInOrder() const;
    /// The centre of an element on the screen (for taps on named controls), or nothing.
    std::optional<glm::vec2> screenCenterOf(const GameObject& object) const;
    /// The centre of the active control whose path ends with `pathEnd` ("GameScreen/BtnReset"),
    /// where a tap would reach it; otherwise nothing, with the reason in `why`.
    std::optional<glm::vec2> findTappable(std::string_view pathEnd, std::string& why) const;

    /// Lays every canvas out for the current screen (runs before input and drawing).
    void layout();

    // Frame phases
    /// Follows the renderer's picture size (the window's), then lays out.
    void frameStart() override;
    /// Hands the interface's pictures to the world's renderer when it draws pictures (not headless).
    void render() override;
    /// Before the renderer's own render phase, which draws the pictures over the 3D scene.
    SystemOrder order() const override { return SystemOrder::Interface; }

private:
    struct Press {
        ComponentRef<Component> handler;  // the PointerHandler, as a component
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        bool dragging = false;
        bool overUi = false;  // taken by a control or blocker, not by a touch surface
    };
    PointerHandler* handlerOf(const Press& press) const;
    Component* findHandler(GameObject* target) const;
    void refitSafeAreas();

    World& m_world;
    glm::vec2 m_screenSize{1080.0f, 1920.0f};
    SafeAreaInsets m_insets;
    float m_bottomReserve = 0.0f;
    std::map<int, Press> m_presses;
    std::unique_ptr<UiPainter> m_painter;
};

}  // namespace engine
