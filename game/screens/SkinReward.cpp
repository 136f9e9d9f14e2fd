/*
 * Runs one skin offer from opening to closing. onStart fixes the offered id in m_skinId, and both
 * the icon and the later award read it from there. The two answers, OnClickGet and OnClickNoThank,
 * meet in NextLevel, which hands control back to GamePlay. The accepting path ends in a video
 * callback that can run after the screen is gone, so it reaches the screen through a component
 * reference.
 */
#include "game/screens/SkinReward.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/GameFramework/TransformExtension.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/screens/VideoButton.h"
#include "game/shop/CarSkinInfo.h"
#include "game/shop/SkinManager.h"

namespace {

constexpr const char* kSceneName = "SkinReward";

// An unset or dead reference is skipped, so callers need no check of their own.
void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::GameObject* o = ref.get()) o->setActive(on);
}

void playButtonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
}

}  // namespace

void SkinReward::onEnable() {
    engine::Trace::write(engine::TraceRecord("screen").add("name", kSceneName).add("op", "open"));
}

void SkinReward::onDisable() {
    engine::Trace::write(engine::TraceRecord("screen").add("name", kSceneName).add("op", "close"));
}

// The id must be read before showOfferedSkin, which looks it up in the catalogue. Without a
// GamePlay it is 0, and that is looked up like any other id.
void SkinReward::onStart() {
    setActive(TouchMask, false);
    setActive(BtnNoThank, false);
    GamePlay* play = GamePlay::Instance();
    m_skinId = play ? play->levelData.RewardCarSkin : 0;
    if (engine::GameObject* parent = CarSkinParent.get()) TransformExtension::DestroyChildren(parent->transform());
    showOfferedSkin();
    // A video button whose own first frame has not run yet counts as not enabled.
    ::VideoButton* video = VideoButton.get();
    if (!video || !video->IsEnable()) setActive(BtnNoThank, true);
    // Runs even when the button is already showing; switching it on a second time changes nothing.
    // OnClickGet cancels the call by this same string.
    invoke("ShowNoThank", 2.0);
}

void SkinReward::showOfferedSkin() {
    engine::Image* icon = SkinIcon.get();
    if (!icon) return;
    const CarSkinInfo* info = GGame::Game::SkinManager().GetSkinInfo(m_skinId);
    if (!info) {
        // The game's own flow leaves the catalogue empty; only its picture is missing then.
        engine::Log::info("skin reward: the skin catalogue has no skin " + std::to_string(m_skinId) + " to show");
        icon->gameObject().setActive(false);
        return;
    }
    icon->setTexture(info->GetIconprite(), info->IconPath());
}

void SkinReward::OnClickGet() {
    playButtonSound();
    Ads* ads = Ads::Instance();
    if (!ads) return;
    engine::ComponentRef<SkinReward> self(this);
    ads->ShowRewardedVideo(
        [self](bool isReqSucc, bool isRewarded, Advertiser) {
            if (!isReqSucc || !isRewarded) return;
            GamePlay* play = GamePlay::Instance();
            const int level = play ? play->CurrentLevel : 0;
            // The level and the analytics event are recorded before the screen is checked, so a
            // fully watched video counts even if the screen closed meanwhile. The skin is awarded
            // only while the screen lives.
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_CarSkinClick(level);
            SkinReward* screen = self.get();
            if (!screen) return;  // closed meanwhile: nothing left to take
            // A video may end before the two seconds are up; the pending call would then bring the
            // decline button back on a closing screen.
            screen->cancelInvoke("ShowNoThank");
            setActive(screen->BtnNoThank, false);
            setActive(screen->TouchMask, true);
            GGame::Game::User().CarSkin.SetValue(screen->m_skinId);
            screen->NextLevel();
        },
        AdPlacement::CarSkin);
}

void SkinReward::OnClickNoThank() {
    playButtonSound();
    setActive(TouchMask, true);
    NextLevel();
}

void SkinReward::ShowNoThank() { setActive(BtnNoThank, true); }

// Shared end of both answers. The controller is told first, while this object still exists; with
// no GamePlay only the removal below can happen.
void SkinReward::NextLevel() {
    if (GamePlay* play = GamePlay::Instance()) play->CloseSkinReward();
    // The pop-up form lives under the screen manager, not in the reward scene that the
    // controller unloads: it goes by itself rather than stay on screen behind its touch mask.
    const engine::Scene* scene = gameObject().scene();
    // kSceneName serves both the trace and this test, so it has to stay equal to the scene's real
    // name. An object with no scene at all is destroyed here too.
    if (!scene || scene->name != kSceneName) world().destroy(&gameObject());
}

void SkinReward::Bind(engine::TypeRegistry& registry) {
    registry.component<SkinReward>("SkinReward")
        .field("BtnNoThank", &SkinReward::BtnNoThank)
        .field("CarSkinParent", &SkinReward::CarSkinParent)
        .field("TouchMask", &SkinReward::TouchMask)
        .field("VideoButton", &SkinReward::VideoButton)
        .field("SkinIcon", &SkinReward::SkinIcon)
        .operation("OnClickGet", &SkinReward::OnClickGet)
        .operation("OnClickNoThank", &SkinReward::OnClickNoThank)
        .operation("ShowNoThank", &SkinReward::ShowNoThank)
        .operation("OnOpenAnimFinish", &SkinReward::OnOpenAnimFinish)
        .operation("NextLevel", &SkinReward::NextLevel);
}
