/*
 * Places two bars symmetrically about the bridge's own origin, at start and whenever the
 * ResetWidth operation is called.
 */
#include "game/gameplay/TwinBarBridge.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameFramework/TransformExtension.h"

void TwinBarBridge::ResetWidth() {
    // Runs before the bar check, so Width is corrected even when a bar is missing.
    Width = std::max(0.0f, Width);
    engine::GameObject* l = left.get();
    engine::GameObject* r = right.get();
    if (!l || !r) return;
    // Width 4.6 puts the bars at local x -2.3 and +2.3.
    TransformExtension::SetLocalX(l->transform(), -Width / 2.0f);
    TransformExtension::SetLocalX(r->transform(), Width / 2.0f);
}

void TwinBarBridge::Bind(engine::TypeRegistry& registry) {
    registry.component<TwinBarBridge>("TwinBarBridge")
        .field("left", &TwinBarBridge::left)
        .field("right", &TwinBarBridge::right)
        .field("Width", &TwinBarBridge::Width)
        .operation("ResetWidth", &TwinBarBridge::ResetWidth);
}
