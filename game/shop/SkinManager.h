#pragma once
// The skin catalogue: the list of skins, the chosen skin's id, the ids of unlocked skins and the
// parking spot, the last three bound to their preference-store keys. Made once through
// GGame::Game::SkinManager(). It answers the reward-skin questions: is a skin still locked, and
// which locked skin to offer at random.
//
// The catalogue fills nothing by itself: the game controller's Init at start does nothing, the
// list stays empty and the values hold 0 (no list) without having touched the store. A user of
// the catalogue fills SkinList (CarSkinTable::FillCatalogue) and calls the values' Init first.
//
// Ownership lives in two places that nothing keeps in step: the stored id list UnlockedSkin and
// the records' IsUnlock flags. UnlockSkin changes both; nothing rebuilds the flags from the list.

#include <memory>
#include <vector>

#include "game/GameFramework/IntAttrValue.h"
#include "game/GameFramework/IntListAttrValue.h"
#include "game/shop/CarSkinInfo.h"

class SkinManager {
public:
    SkinManager();

    /// Called once by the game controller at start; the catalogue needs nothing then.
    void Init() {}

    /// The skins, in list order; shared with the skin cells that show them.
    std::vector<std::shared_ptr<CarSkinInfo>> SkinList;
    IntAttrValue CurrentSkinId;     // key "CurrentSkinId", default 1
    IntListAttrValue UnlockedSkin;  // key "UnlockedSkin", default empty
    IntAttrValue CurrentParking;    // key "CurrentParking", default 0

    // Unlocking
    /// Appends skinId to UnlockedSkin (saved at once), then marks the first record with that id
    /// unlocked. The id is appended in any case: twice when unlocked twice, also when no record
    /// has it.
    void UnlockSkin(int skinId);

    // Queries
    /// The first record whose SkinId is id, or nullptr.
    CarSkinInfo* GetSkinInfo(int id) const;
    /// The record of CurrentSkinId, or nullptr.
    CarSkinInfo* GetCurrSkinInfo() const;
    /// Whether at least one record is still locked. The two ask the same.
    bool HasVideoRewardSkin() const;
    bool HasChestRewardSkin() const { return HasVideoRewardSkin(); }
    /// One of the locked records, each with the same chance; callers ask HasVideoRewardSkin
    /// first. With none locked: nullptr, logged. The two make the same choice.
    CarSkinInfo* GetRandVideoRewardSkin() const;
    CarSkinInfo* GetRandChestRewardSkin() const { return GetRandVideoRewardSkin(); }

private:
    std::vector<CarSkinInfo*> lockedSkins() const;
};
