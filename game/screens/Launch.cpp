#include "game/screens/Launch.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"

void Launch::onCreate() {
    if (s_instance) {
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
}

void Launch::onStart() {
    if (s_instance.get() == this) startRoutine(LaunchCo());
}

engine::Routine Launch::LaunchCo() {
    co_await engine::waitSeconds(0.5);
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    world().scenes().load(GamePlay::MainSceneName);
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    co_await engine::waitSeconds(0.5);
    Close();
}

void Launch::Close() {
    if (s_instance.get() == this) s_instance.reset();
    world().destroy(&gameObject());
}

void Launch::onDestroy() {
    if (s_instance.get() == this) s_instance.reset();
}
