/*
 * Runs the splash from creation through the main scene load to its removal. One instance registers
 * itself in s_instance, and the LaunchCo routine then drives the timing.
 */
#include "game/screens/Launch.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"

void Launch::onCreate() {
    // A second splash removes itself and leaves the registered one in place.
    if (s_instance) {
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
    engine::Trace::write(engine::TraceRecord("screen").add("name", "Launch").add("op", "open"));
}

void Launch::onStart() {
    // The check keeps a rejected duplicate from loading the main scene again.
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
    // Unregistering first makes Instance() return nullptr at once, and the later onDestroy finds
    // nothing left to close.
    unregister();
    world().destroy(&gameObject());
}

void Launch::unregister() {
    if (s_instance.get() != this) return;
    s_instance.reset();
    engine::Trace::write(engine::TraceRecord("screen").add("name", "Launch").add("op", "close"));
}

void Launch::onDestroy() { unregister(); }

void Launch::Bind(engine::TypeRegistry& registry) { registry.component<Launch>("Launch"); }
