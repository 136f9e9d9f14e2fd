/*
 * Writes one trace record per switch on or off; a subclass that overrides either hook must call
 * the base version to keep its record.
 */
#include "game/screens/UIScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"

void UIScreen::onEnable() {
    engine::Trace::write(engine::TraceRecord("screen").add("name", gameObject().name()).add("op", "open"));
}

void UIScreen::onDisable() {
    engine::Trace::write(engine::TraceRecord("screen").add("name", gameObject().name()).add("op", "close"));
}
