#pragma once
// A guide pop-up kept for screens that may name it; starting and finishing a game change nothing.

#include "game/screens/UISingletonScreen.h"

class GuideScreen : public UISingletonScreen<GuideScreen> {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    void OnStartGame() {}
    void OnGameFinish() {}
};
