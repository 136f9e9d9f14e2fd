#pragma once
// A guide pop-up kept for screens that may name it; starting and finishing a game change nothing.

#include "game/screens/UISingletonScreen.h"

class GuideScreen : public UISingletonScreen<GuideScreen> {
public:
    void OnStartGame() {}
    void OnGameFinish() {}
};
