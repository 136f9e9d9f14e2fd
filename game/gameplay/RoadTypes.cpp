/*
 * Makes the road's component types and generated assets known to the engine, once per process.
 * Later calls return at once.
 */
#include "game/gameplay/RoadTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/GoalCollider.h"
#include "game/gameplay/GoalHole.h"
#include "game/gameplay/NumberBallAtlas.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/Trap.h"
#include "game/gameplay/TwinBarBridge.h"

void registerRoadTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made from inside one of the registrations below would return
    // here instead of registering everything twice.
    done = true;
    NumberBallAtlas::registerGenerators();  // the meshes and texture the road's templates name
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    Numbes::Bind(registry);
    PlayerBall::Bind(registry);
    Trap::Bind(registry);
    CustomGravity::Bind(registry);
    TwinBarBridge::Bind(registry);
    Goal::Bind(registry);
    GoalHole::Bind(registry);
    GoalCollider::Bind(registry);
}
