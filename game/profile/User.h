#pragma once
// The player profile: every value the game remembers about the player, each bound to its
// preference-store key. Reached as GGame::Game::User(); the constructor loads everything.

#include "game/GameFramework/BoolAttrValue.h"
#include "game/GameFramework/IntAttrValue.h"
#include "game/GameFramework/StringAttrValue.h"

class User {
public:
    /// Binds every value to its key and default, then loads them (Init).
    User();

    /// Reloads every value from the store (writing each back), then LevelNum (fallback 1).
    void Init();

    /// The highest level counter kept: a win there stays there, a stored value above it is damage.
    static constexpr int kMaxLevelNum = 1000000;

    /// The level counter: the level played at launch, raised after each won level; 1..kMaxLevelNum.
    int LevelNum() const { return levelNum; }
    /// Keeps `value` (clamped to 1..kMaxLevelNum) and writes "LevelNum" at once; raises no event.
    void SetLevelNum(int value);

    IntAttrValue Keys;
    IntAttrValue Coins;  // the coin balance
    IntAttrValue Points;
    IntAttrValue SkinRewardToPlayed;
    IntAttrValue ChestSkinPassed;
    StringAttrValue Name;  // key "UserName"
    IntAttrValue PlayCount;
    BoolAttrValue IsNoAds;  // key "NoAds"
    BoolAttrValue IsNeedTutorials;
    BoolAttrValue VibratorEnable;  // the vibration switch
    BoolAttrValue SoundEnable;     // the sound switch
    IntAttrValue Score;
    IntAttrValue BestScore;  // the best run score
    IntAttrValue LastSkinRewardLevel;
    IntAttrValue LevelPlayNew;  // the last level whose first start was reported
    IntAttrValue LevelFailNew;  // the last level whose first failure was reported
    IntAttrValue CarSkin;       // index of the chosen car

private:
    int levelNum = 0;
};
