/*
 * Looks skins up by scanning SkinList from the front, passing over null entries. Reward offers
 * draw from lockedSkins, which rebuilds its list at each call. A record that UnlockSkin marks is
 * therefore gone from the next draw.
 */
#include "game/shop/SkinManager.h"

#include "engine/core/Log.h"
#include "game/GameFramework/RandomTools.h"

SkinManager::SkinManager()
    : CurrentSkinId("CurrentSkinId", 1), UnlockedSkin("UnlockedSkin", ""), CurrentParking("CurrentParking", 0) {}

void SkinManager::UnlockSkin(int skinId) {
    UnlockedSkin.Add(skinId);
    // If two records share an id, only the first is marked and the other stays on offer.
    if (CarSkinInfo* info = GetSkinInfo(skinId)) info->IsUnlock = true;
}

CarSkinInfo* SkinManager::GetSkinInfo(int id) const {
    for (const std::shared_ptr<CarSkinInfo>& info : SkinList) {
        if (info && info->SkinId == id) return info.get();
    }
    return nullptr;
}

CarSkinInfo* SkinManager::GetCurrSkinInfo() const { return GetSkinInfo(CurrentSkinId.Value()); }

// The pointers are borrowed from SkinList, whose shared pointers keep the records alive.
std::vector<CarSkinInfo*> SkinManager::lockedSkins() const {
    std::vector<CarSkinInfo*> locked;
    for (const std::shared_ptr<CarSkinInfo>& info : SkinList) {
        if (info && !info->IsUnlock) locked.push_back(info.get());
    }
    return locked;
}

bool SkinManager::HasVideoRewardSkin() const { return !lockedSkins().empty(); }

CarSkinInfo* SkinManager::GetRandVideoRewardSkin() const {
    std::vector<CarSkinInfo*> locked = lockedSkins();
    if (locked.empty()) {
        engine::Log::error("skin catalogue: no locked skin to offer (ask HasVideoRewardSkin first)");
        return nullptr;
    }
    return RandomTools::PickRandomOne(locked);
}
