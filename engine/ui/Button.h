#pragma once
// A control that runs its click listeners on a tap. Its target graphic (an image or text of the
// element) shows its state by a tint: normal, pressed while a finger holds it, disabled while it
// is not interactable (itself or through a canvas group).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Whether taps click it.
    bool interactable = true;
    /// The graphic that shows the state; empty: the first graphic on the button's object.
    ComponentRef<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor = Color::hex(0xc8c8c8);
    Color disabledColor = Color::hex(0xc8c8c8, 0.5f);
    /// Runs on every tap while interactable.
    UiEvent onClick;

    /// Interactable itself and not switched off by a canvas group.
    bool isInteractable() const;
    void setInteractable(bool on);
    /// A finger is holding the button.
    bool pressed() const { return m_pressed; }
    /// Clicks as a tap would (the scenario runner's taps on named controls go through taps).
    void click();

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

    /// Sets the target graphic's tint for the current state.
    void refreshTint();

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    Graphic* graphic() const;
    bool m_pressed = false;
};

}  // namespace engine
