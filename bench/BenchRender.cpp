// Cost of drawing one frame of a level-sized scene on the software renderer (Mesa's llvmpipe
// through SDL's offscreen driver): collecting and ordering what to draw, and the whole frame
// built, submitted and shown.

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"
#include "game/gameplay/NumberBallAtlas.h"

namespace {

using engine::GameObject;

GameObject* meshObject(engine::World& w, const char* mesh, glm::vec3 pos, glm::vec3 scale,
                       std::shared_ptr<engine::Material> material) {
    GameObject* o = w.createObject(mesh);
    o->transform().setPosition(pos);
    o->transform().setLocalScale(scale);
    o->addComponent<engine::MeshFilter>()->mesh = engine::Mesh::builtin(mesh);
    o->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
    return o;
}

// About what a long level holds: 40 road pieces with edges, 60 number balls with shadows,
// decorations, the sea, the sky and three running effects.
void buildLevel(engine::World& w) {
    NumberBallAtlas::registerGenerators();
    GameObject* cam = w.createObject("Camera");
    cam->transform().setPosition({0, 5.2f, -7.5f});
    cam->transform().setEulerAngles({24, 0, 0});
    cam->addComponent<engine::Camera>();
    w.createObject("Sun")->addComponent<engine::Light>()->transform().setEulerAngles({50, -30, 0});
    auto* settings = w.createObject("Settings")->addComponent<engine::RenderSettings>();
    settings->sky = std::make_shared<engine::Material>();
    settings->sky->shader = "Sky";

    auto road = std::make_shared<engine::Material>();
    road->color = engine::Color::hex(0xdfe6ef);
    auto edge = std::make_shared<engine::Material>();
    edge->color = engine::Color::hex(0xff7eb6);
    auto ball = std::make_shared<engine::Material>();
    ball->texture = "NumberBalls";
    ball->glossiness = 0.85f;
    auto water = std::make_shared<engine::Material>();
    water->shader = "Water";
    meshObject(w, "Water", {0, -1.6f, 60}, {240, 1, 320}, water)->getComponent<engine::MeshRenderer>()->receiveShadows =
        false;
    for (int i = 0; i < 40; ++i) {
        float z = static_cast<float>(i) * 5.2f;
        meshObject(w, "RoundedBox", {0, -0.3f, z}, {4.4f, 0.6f, 5}, road);
        meshObject(w, "Box", {-2.07f, 0.04f, z}, {0.18f, 0.08f, 4.8f}, edge);
        meshObject(w, "Box", {2.07f, 0.04f, z}, {0.18f, 0.08f, 4.8f}, edge);
    }
    for (int i = 0; i < 60; ++i) {
        int value = 2 << (i % NumberBallAtlas::kValues);
        float s = 0.5f + 0.08f * static_cast<float>(i % NumberBallAtlas::kValues);
        std::string mesh = "NumberBall/" + std::to_string(value);
        GameObject* b =
            meshObject(w, mesh.c_str(), {static_cast<float>(i % 5) - 2.0f, s / 2, 3.0f + 3.0f * static_cast<float>(i)},
                       glm::vec3(s), ball);
        b->addComponent<engine::BlobShadow>();
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* fx = w.createObject("Effect");
        fx->transform().setPosition({0, 1, 6.0f + 8.0f * static_cast<float>(i)});
        auto* ps = fx->addComponent<engine::ParticleSystem>();
        ps->looping = true;
        ps->rate = 80.0f;
        fx->addComponent<engine::ParticleRenderer>();
    }
}

struct Scene {
    std::unique_ptr<engine::Host> host;  // the world, the window and its renderer
    engine::World* world = nullptr;
    engine::Renderer* renderer = nullptr;
};

Scene openScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::setEcho(false);
    Scene s;
    s.host = std::make_unique<engine::Host>();
    s.world = &s.host->world();
    buildLevel(*s.world);
    for (int i = 0; i < 30; ++i)
        s.world->runFrame(1.0 / 60.0);  // particles in flight
    engine::WindowOptions options;
    options.vsync = false;
    if (s.host->openWindow(options)) s.renderer = s.host->renderer();
    return s;
}

// Collecting and ordering the scene for one camera: the CPU side of a frame before any GL call.
void BM_RenderQueue(benchmark::State& state) {
    engine::World world;
    buildLevel(world);
    world.runFrame(1.0 / 60.0);
    engine::RenderQueue q;
    for (auto _ : state) {
        q.collect(world);
        q.sortFor(*q.cameras().front());
        benchmark::DoNotOptimize(q.transparent().data());
    }
}
BENCHMARK(BM_RenderQueue)->Unit(benchmark::kMicrosecond);

// One whole frame at 540 × 960: built, submitted and shown (the swap waits for llvmpipe).
void BM_RenderFrame(benchmark::State& state) {
    Scene s = openScene();
    if (!s.renderer) {
        state.SkipWithError("no GL window");
        return;
    }
    s.renderer->render();  // uploads meshes and textures once
    for (auto _ : state)
        s.renderer->render();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
