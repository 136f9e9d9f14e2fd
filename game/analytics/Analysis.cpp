/*
 * Lets the first instance start the reporting services and mark analytics as started, while later
 * copies remove their own object before starting anything.
 */
#include "game/analytics/Analysis.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/analytics/FBWrapper.h"
#include "game/profile/Game.h"

void Analysis::onCreate() {
    if (Instance() && Instance() != this) {
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
    Init();
}

void Analysis::onDestroy() {
    // A duplicate being destroyed must not clear the handle of the live starter.
    if (s_instance.get() == this) s_instance.reset();
}

void Analysis::Init() {
    // Shared ownership is required: FBWrapper::Init() takes a weak handle to itself.
    list.push_back(std::make_shared<FBWrapper>());
    for (const auto& service : list)
        service->Init();
    GGame::Game::SetIsAnalysisInited(true);
}

void Analysis::Bind(engine::TypeRegistry& registry) {
    registry.component<Analysis>("Analysis").operation("Init", &Analysis::Init);
}
