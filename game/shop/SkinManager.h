#pragma once
// The skin catalogue: the chosen skin's id, the ids of unlocked skins and the parking spot, each
// bound to its preference-store key. Made once through GGame::Game::SkinManager(). The values are
// bound but not loaded: until someone calls their Init they hold 0 and have not touched the store.

#include "game/GameFramework/IntAttrValue.h"
#include "game/GameFramework/IntListAttrValue.h"

class SkinManager {
public:
    SkinManager();

    /// Called once by the game controller at start; the catalogue needs nothing then.
    void Init() {}

    IntAttrValue CurrentSkinId;     // key "CurrentSkinId", default 1
    IntListAttrValue UnlockedSkin;  // key "UnlockedSkin", default empty
    IntAttrValue CurrentParking;    // key "CurrentParking", default 0
};
