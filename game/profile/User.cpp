/*
 * Loads the player profile and keeps its level counter in range. The constructor first binds each
 * value to a key and a default, then Init loads them all. The level counter is a plain int, so it
 * takes its own path through the attribute store and SetLevelNum.
 */
#include "game/profile/User.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/GameFramework/AttrStore.h"
#include "game/profile/AttrName.h"

User::User()
    : Keys(AttrName::Keys, 0),
      Coins(AttrName::Coins, 0),
      Points(AttrName::Points, 0),
      SkinRewardToPlayed(AttrName::SkinRewardToPlayed, -1),
      ChestSkinPassed(AttrName::ChestSkinPassed, 100),
      Name(AttrName::UserName, ""),
      PlayCount(AttrName::PlayCount, 0),
      IsNoAds(AttrName::NoAds, false),
      IsNeedTutorials(AttrName::IsNeedTutorials, true),
      VibratorEnable(AttrName::VibratorEnable, true),
      SoundEnable(AttrName::SoundEnable, true),
      Score(AttrName::Score, 0),
      BestScore(AttrName::BestScore, 0),
      LastSkinRewardLevel(AttrName::LastSkinRewardLevel, 0),
      LevelPlayNew("LevelPlayNew", 0),
      LevelFailNew("LevelFailNew", 0),
      CarSkin("CarSkin", 0) {
    Init();
}

void User::Init() {
    Keys.Init();
    Coins.Init();
    Points.Init();
    SkinRewardToPlayed.Init();
    ChestSkinPassed.Init();
    Name.Init();
    PlayCount.Init();
    IsNoAds.Init();
    IsNeedTutorials.Init();
    VibratorEnable.Init();
    SoundEnable.Init();
    Score.Init();
    BestScore.Init();
    LastSkinRewardLevel.Init();
    LevelPlayNew.Init();
    LevelFailNew.Init();
    CarSkin.Init();
    int stored = attr_store::getInt(AttrName::LevelNum, 1);
    if (stored < 1 || stored > kMaxLevelNum) {
        // A stored 0 becomes 1 and a stored 1000001 becomes 1000000. The log is built before
        // stored is overwritten, so it reports the damaged number too.
        int kept = std::clamp(stored, 1, kMaxLevelNum);
        engine::Log::error("stored LevelNum " + std::to_string(stored) + " is outside 1.." +
                           std::to_string(kMaxLevelNum) + "; level " + std::to_string(kept) + " is played");
        stored = kept;
    }
    // Writes back even an unchanged value, so a first launch stores level 1.
    SetLevelNum(stored);
}

void User::SetLevelNum(int value) {
    // A win at the last level keeps it: the counter never runs past what int arithmetic can hold.
    levelNum = std::clamp(value, 1, kMaxLevelNum);
    // The store must receive the clamped number, not the one passed in.
    value = levelNum;
    attr_store::setInt(AttrName::LevelNum, value);
}
