/*
 * Turns pointer events into a pressed flag, a tint and calls of the click listeners. Press and
 * release change the flag and the look; the listeners run from click(), which a tap and the
 * registered "Click" operation both reach. The tint is derived afresh from the current state each
 * time.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::isInteractable() const { return interactable && CanvasGroup::interactableAt(gameObject()); }

void Button::setInteractable(bool on) {
    interactable = on;
    // Forgets a held press, so that switching the button on again under the same finger does not
    // show it pressed.
    if (!on) m_pressed = false;
    refreshTint();
}

void Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    // Clicks are in the trace so that a scenario or a bug report shows which control was used.
    Trace::write(TraceRecord("ui").add("event", "click").add("path", gameObject().path()));
    onClick.invoke();
}

void Button::onPointerDown(const PointerEvent& /*event*/) {
    // A press that begins while the button is off stays unpressed, even if the button becomes
    // interactable before the finger lifts.
    m_pressed = isInteractable();
    refreshTint();
}

void Button::onPointerUp(const PointerEvent& /*event*/) {
    m_pressed = false;
    refreshTint();
}

void Button::onPointerClick(const PointerEvent& /*event*/) { click(); }

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Button::refreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    // Tested before the pressed flag: a group may switch the button off while a finger still holds
    // it.
    if (!isInteractable()) {
        g->tint = disabledColor;
    } else if (m_pressed) {
        g->tint = pressedColor;
    } else {
        g->tint = normalColor;
    }
}

void Button::onEnable() { refreshTint(); }

void Button::onDisable() {
    m_pressed = false;
    refreshTint();
}

// A canvas group above can change without notifying the button, so the state is looked up again on
// each update.
void Button::onUpdate() { refreshTint(); }

void Button::Bind(TypeRegistry& registry) {
    registry.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick)
        .operation("Click", &Button::click);
}

}  // namespace engine
