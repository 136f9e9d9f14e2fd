/*
 * Ties each value to its store key; a renamed key would no longer find what was saved.
 */
#include "game/shop/SkinManager.h"

SkinManager::SkinManager()
    : CurrentSkinId("CurrentSkinId", 1), UnlockedSkin("UnlockedSkin", ""), CurrentParking("CurrentParking", 0) {}
