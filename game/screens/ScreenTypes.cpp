#include "game/screens/ScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/TouchPad.h"
#include "game/screens/ArrowNumTip.h"
#include "game/screens/GameScreen.h"
#include "game/screens/GuideScreen.h"
#include "game/screens/Launch.h"
#include "game/screens/LevelItem.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PausedScreen.h"
#include "game/screens/ProgressUI.h"
#include "game/screens/ResultScoreUI.h"
#include "game/screens/ReviveScreen.h"
#include "game/screens/SettingScreen.h"
#include "game/screens/SkipButton.h"
#include "game/screens/SoundButton.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIRectLayout.h"
#include "game/screens/VibratorButton.h"

void registerScreenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::TypeRegistry::instance();
    r.component<UIManager>("UIManager")
        .field("CoinUi", &UIManager::CoinUi)
        .field("Top", &UIManager::Top)
        .field("Popup", &UIManager::Popup)
        .field("ScoreTipRoot", &UIManager::ScoreTipRoot)
        .field("MainScreen", &UIManager::MainScreen)
        .field("GameScreen", &UIManager::GameScreen)
        .field("GuideScreen", &UIManager::GuideScreen)
        .field("TouchPad", &UIManager::TouchPad)
        .field("LoadingScreen", &UIManager::LoadingScreen)
        .field("SuccScreenTemplate", &UIManager::SuccScreenTemplate)
        .field("FailureScreenTemplate", &UIManager::FailureScreenTemplate)
        .field("ReviveScreenTemplate", &UIManager::ReviveScreenTemplate)
        .field("PausedScreenTemplate", &UIManager::PausedScreenTemplate)
        .field("SkinRewardTemplate", &UIManager::SkinRewardTemplate)
        .field("SettingScreenTemplate", &UIManager::SettingScreenTemplate)
        .field("ShopScreenTemplate", &UIManager::ShopScreenTemplate)
        .field("ScoreTipTemplate", &UIManager::ScoreTipTemplate)
        .operation("ShowHallUI", &UIManager::ShowHallUI)
        .operation("ShowGameUI", &UIManager::ShowGameUI)
        .operation("ShowResultUI", &UIManager::ShowResultUI)
        .operation("ShowReviveUI", &UIManager::ShowReviveUI)
        .operation("ShowFailUI", &UIManager::ShowFailUI)
        .operation("ShowSuccScreen", &UIManager::ShowSuccScreen)
        .operation("ShowPausedScreen", &UIManager::ShowPausedScreen)
        .operation("ShowSettingScreen", &UIManager::ShowSettingScreen)
        .operation("ShowShopScreen", &UIManager::ShowShopScreen);

    r.component<GameScreen>("GameScreen")
        .field("LevelText", &GameScreen::LevelText)
        .field("BtnResset", &GameScreen::BtnResset)
        .operation("OnClickSkin", &GameScreen::OnClickSkin)
        .operation("OnClickSetting", &GameScreen::OnClickSetting)
        .operation("OnClickBack", &GameScreen::OnClickBack)
        .operation("OnClickSkip", &GameScreen::OnClickSkip)
        .operation("OnClickReset", &GameScreen::OnClickReset)
        .operation("OnCountDownFinished", &GameScreen::OnCountDownFinished)
        .operation("Hide", &GameScreen::Hide);
    r.component<SkipButton>("SkipButton")
        .field("Button", &SkipButton::Button)
        .field("EnableSkip", &SkipButton::EnableSkip)
        .field("StartShowLevel", &SkipButton::StartShowLevel)
        .field("ResetButton", &SkipButton::ResetButton)
        .operation("OnClickSkip", &SkipButton::OnClickSkip)
        .operation("Hide", &SkipButton::Hide);
    r.component<ProgressUI>("ProgressUI")
        .field("CurrLevelNum1", &ProgressUI::CurrLevelNum1)
        .field("CurrLevelNum2", &ProgressUI::CurrLevelNum2)
        .field("NextLevelNum1", &ProgressUI::NextLevelNum1)
        .field("NextLevelNum2", &ProgressUI::NextLevelNum2)
        .field("ProgressBar", &ProgressUI::ProgressBar)
        .field("ProgressBarRange", &ProgressUI::ProgressBarRange)
        .field("CompletedText", &ProgressUI::CompletedText)
        .field("CleardText", &ProgressUI::CleardText);
    r.component<ResultScoreUI>("ResultScoreUI")
        .field("ScoreText", &ResultScoreUI::ScoreText)
        .field("NewRecord", &ResultScoreUI::NewRecord)
        .field("BestScoreText", &ResultScoreUI::BestScoreText)
        .operation("Refresh", &ResultScoreUI::Refresh);
    r.component<ArrowNumTip>("ArrowNumTip")
        .field("Anim", &ArrowNumTip::Anim)
        .field("AddText", &ArrowNumTip::AddText)
        .field("SubText", &ArrowNumTip::SubText)
        .operation("OnAnimEnd", &ArrowNumTip::OnAnimEnd);

    r.component<PausedScreen>("PausedScreen");
    r.component<GuideScreen>("GuideScreen");
    r.component<ReviveScreen>("ReviveScreen");
    r.component<SuccScreen>("SuccScreen")
        .field("LevelText", &SuccScreen::LevelText)
        .field("SuccTexts", &SuccScreen::SuccTexts)
        .field("Emoji", &SuccScreen::Emoji)
        .field("TouchMask", &SuccScreen::TouchMask)
        .operation("ClickNextLevel", &SuccScreen::ClickNextLevel)
        .operation("NextLevel", &SuccScreen::NextLevel)
        .operation("CoinFlyEnd", &SuccScreen::CoinFlyEnd)
        .operation("ClickVideo", &SuccScreen::ClickVideo);

    r.component<Launch>("Launch");
    r.component<MainScreen>("MainScreen")
        .field("Levels", &MainScreen::Levels)
        .field("LevelItemTemplate", &MainScreen::LevelItemTemplate)
        .field("ExtraLevels", &MainScreen::ExtraLevels)
        .field("Columns", &MainScreen::Columns)
        .field("CellSize", &MainScreen::CellSize)
        .operation("ClickSetting", &MainScreen::ClickSetting)
        .operation("RefreshLevelList", &MainScreen::RefreshLevelList);
    r.component<LevelItem>("LevelItem")
        .field("LevelTextColorUnlock", &LevelItem::LevelTextColorUnlock)
        .field("LevelTextColorLock", &LevelItem::LevelTextColorLock)
        .field("LevelText", &LevelItem::LevelText)
        .field("UnlockStatus", &LevelItem::UnlockStatus)
        .field("NewStatus", &LevelItem::NewStatus)
        .field("LockStatus", &LevelItem::LockStatus)
        .operation("OnClick", &LevelItem::OnClick);
    r.component<SettingScreen>("SettingScreen")
        .field("VibratorAnim", &SettingScreen::VibratorAnim)
        .field("SoundAnim", &SettingScreen::SoundAnim)
        .field("VibratorImage", &SettingScreen::VibratorImage)
        .field("VibratorOnSprite", &SettingScreen::VibratorOnSprite)
        .field("VibratorOffSprite", &SettingScreen::VibratorOffSprite)
        .field("SoundImage", &SettingScreen::SoundImage)
        .field("SoundOnSprite", &SettingScreen::SoundOnSprite)
        .field("SoundOffSprite", &SettingScreen::SoundOffSprite)
        .operation("OnClickSoundButton", &SettingScreen::OnClickSoundButton)
        .operation("OnClickVibratorButton", &SettingScreen::OnClickVibratorButton)
        .operation("OnClickClose", &SettingScreen::OnClickClose);
    r.component<SoundButton>("SoundButton")
        .field("img", &SoundButton::img)
        .field("onSprite", &SoundButton::onSprite)
        .field("offSprite", &SoundButton::offSprite);
    r.component<VibratorButton>("VibratorButton")
        .field("img", &VibratorButton::img)
        .field("onSprite", &VibratorButton::onSprite)
        .field("offSprite", &VibratorButton::offSprite);
    r.component<UIRectLayout>("UIRectLayout");
}
