#include "game/profile/User.h"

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
    SetLevelNum(attr_store::getInt(AttrName::LevelNum, 1));
}

void User::SetLevelNum(int value) {
    levelNum = value;
    attr_store::setInt(AttrName::LevelNum, value);
}
