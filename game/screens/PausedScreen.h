#pragma once
// The pause pop-up: while it lives, game time stands still (time scale 0: physics, scaled tweens
// and game-time waits stop); any tap on it removes it and game time runs again.

#include "engine/ui/PointerHandler.h"
#include "game/screens/UISingletonScreen.h"

class PausedScreen : public UISingletonScreen<PausedScreen>, public engine::PointerHandler {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Any tap on the screen's area: the pause screen goes.
    void onPointerClick(const engine::PointerEvent& event) override;

protected:
    void onStart() override;
    void onDestroy() override;
};
