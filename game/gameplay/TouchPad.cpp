/*
 * Forwards pointer events to the game controller, keeping no state of its own. The controller is
 * looked up on each event, so input is dropped while none is live.
 */
#include "game/gameplay/TouchPad.h"

#include "engine/core/TypeRegistry.h"
#include "game/gameplay/GamePlay.h"

void TouchPad::onPointerDown(const engine::PointerEvent& event) {
    if (GamePlay* play = GamePlay::Instance()) play->OnPointerDown(event);
}

void TouchPad::onPointerUp(const engine::PointerEvent& event) {
    if (GamePlay* play = GamePlay::Instance()) play->OnPointerUp(event);
}

void TouchPad::onDrag(const engine::PointerEvent& event) {
    if (GamePlay* play = GamePlay::Instance()) play->OnDrag(event);
}

void TouchPad::Bind(engine::TypeRegistry& registry) { registry.component<TouchPad>("TouchPad"); }
