#include "game/gameplay/RoadTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/GoalCollider.h"
#include "game/gameplay/GoalHole.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/Trap.h"
#include "game/gameplay/TwinBarBridge.h"

void registerRoadTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();

    registry.component<Numbes>("Numbes")
        .field("meshFilter", &Ball::meshFilter)
        .field("_index", &Numbes::_index)
        .field("IsSplited", &Numbes::IsSplited);

    registry.component<PlayerBall>("PlayerBall")
        .field("meshFilter", &Ball::meshFilter)
        .field("xDrag", &PlayerBall::xDrag)
        .field("_speed", &PlayerBall::_speed)
        .field("_angleSpeed", &PlayerBall::_angleSpeed)
        .field("_goalParticle", &PlayerBall::_goalParticle)
        .field("_mergeParticle", &PlayerBall::_mergeParticle)
        .field("_splitParticle", &PlayerBall::_splitParticle)
        .field("_rigidBody", &PlayerBall::_rigidBody)
        .field("Collider", &PlayerBall::Collider)
        .field("_constantForce", &PlayerBall::_constantForce)
        .field("BallTransform", &PlayerBall::BallTransform)
        .field("BallPivot", &PlayerBall::BallPivot)
        .field("GameConfig", &PlayerBall::GameConfig)
        .field("InputFactorX", &PlayerBall::InputFactorX)
        .operation("OnBallScaleComplete", &PlayerBall::OnBallScaleComplete)
        .operation("OnBallSplitComplete", &PlayerBall::OnBallSplitComplete)
        .operation("OnGoalMoveComplete", &PlayerBall::OnGoalMoveComplete);

    registry.component<Trap>("Trap");

    registry.component<CustomGravity>("CustomGravity")
        .field("Rigidbody", &CustomGravity::Rigidbody)
        .field("gravityScale", &CustomGravity::gravityScale)
        .field("globalGravity", &CustomGravity::globalGravity);

    registry.component<TwinBarBridge>("TwinBarBridge")
        .field("left", &TwinBarBridge::left)
        .field("right", &TwinBarBridge::right)
        .field("Width", &TwinBarBridge::Width)
        .operation("ResetWidth", &TwinBarBridge::ResetWidth);

    registry.component<Goal>("Goal")
        .field("holes", &Goal::holes)
        .field("wallTransform", &Goal::wallTransform)
        .field("unitSize", &Goal::unitSize)
        .field("LandPosOffset", &Goal::LandPosOffset)
        .field("HolePosOffset", &Goal::HolePosOffset);

    registry.component<GoalHole>("GoalHole")
        .field("number", &GoalHole::number)
        .field("bottomCollider", &GoalHole::bottomCollider)
        .field("triggerCollider", &GoalHole::triggerCollider);

    registry.component<GoalCollider>("GoalCollider").field("index", &GoalCollider::index);
}
