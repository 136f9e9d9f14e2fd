#include "game/gameplay/GameplayDataTypes.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/gameplay/Env.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelTable_LevelDatas.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"

namespace {

// A list of materials: each entry {"asset": "Material/Sky_1"} or written inline.
void readMaterials(const engine::FieldReader& r, std::vector<std::shared_ptr<engine::Material>>& out) {
    out.clear();
    if (r.isNull()) return;
    if (!r.isArray()) {
        r.error("expected an array of materials");
        return;
    }
    for (size_t i = 0; i < r.size(); ++i)
        out.push_back(engine::Material::read(r.at(i)));
}

}  // namespace

void registerGameplayDataTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerMaterialType();
    auto& registry = engine::TypeRegistry::instance();

    registry.asset<GameConfig>("GameConfig")
        .field("ShakeForce", &GameConfig::ShakeForce)
        .field("SeaRootOffsetZ", &GameConfig::SeaRootOffsetZ)
        .field("CameraPointerCurve", &GameConfig::CameraPointerCurve)
        .field("FallDeadCameraMinY", &GameConfig::FallDeadCameraMinY)
        .field("FallDeadCameraY", &GameConfig::FallDeadCameraY)
        .field("FallDeadBuoyancyDura", &GameConfig::FallDeadBuoyancyDura)
        .field("FallDeadBuoyancyCurve", &GameConfig::FallDeadBuoyancyCurve)
        .field("BallScaleDura", &GameConfig::BallScaleDura)
        .field("BallMergeScaleCurve", &GameConfig::BallMergeScaleCurve)
        .field("BallSplitDura", &GameConfig::BallSplitDura)
        .field("BallSplitScaleCurve", &GameConfig::BallSplitScaleCurve)
        .field("BallSplitForce", &GameConfig::BallSplitForce)
        .field("BallTorqueForce", &GameConfig::BallTorqueForce)
        .field("BallItemMergeForce", &GameConfig::BallItemMergeForce)
        .field("GoalMoveZCurve", &GameConfig::GoalMoveZCurve)
        .field("GoalMoveYCurve", &GameConfig::GoalMoveYCurve)
        .field("GoalMoveYFastCurve", &GameConfig::GoalMoveYFastCurve)
        .field("GoalSpeed", &GameConfig::GoalSpeed)
        .field("GoalSpeedFast", &GameConfig::GoalSpeedFast)
        .field("GoalRoateSpeed", &GameConfig::GoalRoateSpeed)
        .field("GoalFxDelay", &GameConfig::GoalFxDelay)
        .field("GoalFxOffsetY", &GameConfig::GoalFxOffsetY)
        .field("HoleForceDown", &GameConfig::HoleForceDown)
        .field("HoleStartSpeedY", &GameConfig::HoleStartSpeedY)
        .field("BallTemplates",
               [](GameConfig& c, const engine::FieldReader& r) {
                   std::vector<engine::TemplateRef> templates;
                   engine::readField(r, templates);
                   engine::World* world = engine::World::currentOrNull();
                   c.SetBallTemplates(std::move(templates), world ? &world->assets() : nullptr);
               })
        .field("RoadMaxX", &GameConfig::RoadMaxX)
        .field("BallDragRotate", &GameConfig::BallDragRotate)
        .field("BallMergeAttractDura", &GameConfig::BallMergeAttractDura)
        .field("SkyBoxes", [](GameConfig& c, const engine::FieldReader& r) { readMaterials(r, c.SkyBoxes); })
        .field("FogColors", &GameConfig::FogColors)
        .field("WaterMats", [](GameConfig& c, const engine::FieldReader& r) { readMaterials(r, c.WaterMats); });

    registry.asset<LevelTable_LevelDatas>("LevelTable_LevelDatas")
        .field("LevelDatas", &LevelTable_LevelDatas::LevelDatas);

    registry.component<Level>("Level");

    registry.component<Player>("Player").field("PlayerBall", &Player::PlayerBall);

    registry.component<Env>("Env").field("FogColor", &Env::FogColor).operation("Apply", &Env::Apply);
}
