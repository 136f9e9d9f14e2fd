#include "game/gameplay/GamePlayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/TouchPad.h"

void registerGamePlayTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    registry.component<GamePlay>("GamePlay")
        .field("GameConfig", &GamePlay::GameConfig)
        .field("GameCamera", &GamePlay::GameCamera)
        .field("CMDefault", &GamePlay::CMDefault)
        .field("CMFallDead", &GamePlay::CMFallDead)
        .field("CMImpulseSource", &GamePlay::CMImpulseSource)
        .field("CameraPointer", &GamePlay::CameraPointer)
        .field("CameraPointerFallDead", &GamePlay::CameraPointerFallDead)
        .field("SeaRoot", &GamePlay::SeaRoot)
        .field("Water", &GamePlay::Water)
        .field("ResultParticle", &GamePlay::ResultParticle)
        .operation("ResetoreDampling", &GamePlay::ResetoreDampling)
        .operation("Restart", &GamePlay::Restart)
        .operation("RestartRun", &GamePlay::RestartRun)
        .operation("NextLevel", &GamePlay::NextLevel)
        .operation("Play", static_cast<void (GamePlay::*)()>(&GamePlay::Play))
        .operation("Revive", &GamePlay::Revive)
        .operation("EnterHallState", &GamePlay::EnterHallState)
        .operation("EnterGameState", &GamePlay::EnterGameState)
        .operation("GameSuccess", &GamePlay::GameSuccess)
        .operation("GameFail", &GamePlay::GameFail)
        .operation("SetDefaultCamera", &GamePlay::SetDefaultCamera)
        .operation("SetFallDeadCamera", &GamePlay::SetFallDeadCamera)
        .operation("ShowCoinReward", &GamePlay::ShowCoinReward)
        .operation("CloseCoinReward", &GamePlay::CloseCoinReward)
        .operation("ShowSkinReward", &GamePlay::ShowSkinReward)
        .operation("CloseSkinReward", &GamePlay::CloseSkinReward);
    registry.component<TouchPad>("TouchPad");
}
