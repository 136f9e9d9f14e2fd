// Frame loop and template instantiation costs of the scene-object runtime.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/TypeRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {

// An every-frame hook with a little real work, so the loop cannot be optimised away.
class Counter : public engine::Component {
public:
    int ticks = 0;
    float speed = 1.0f;

protected:
    void onUpdate() override { ticks += speed > 0.0f ? 1 : 0; }
};

// Writes a template of one root with 199 children, 200 objects in all, and returns the folder to
// use as asset root. The stream closes on return, so the file is complete before a world reads it.
std::filesystem::path benchAssets() {
    auto root = std::filesystem::temp_directory_path() / "twofold-bench-assets";
    std::filesystem::create_directories(root / "Bench");
    std::ofstream out(root / "Bench" / "Many.json");
    out << R"({"objects":[{"name":"Root","children":[)";
    for (int i = 0; i < 199; ++i) {
        // A comma goes before each item but the first, since JSON allows none after the last.
        if (i) out << ',';
        out << R"({"name":"Item)" << i << R"(","position":[)" << i
            << R"(,0,0],"components":[{"type":"BenchCounter","fields":{"speed":2}}]})";
    }
    out << "]}]}";
    return root;
}

void registerTypes() {
    // The name must match the "type" in the generated template, and "speed" its field, which sets
    // 2 over the default of 1.
    engine::TypeRegistry::instance().component<Counter>("BenchCounter").field("speed", &Counter::speed);
}

void BM_FrameLoop(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
        world.createObject("O")->addComponent<Counter>();
    // One frame runs untimed, so first-frame work stays out of the measurement.
    world.runFrame(1.0 / 60.0);
    for (auto _ : state)
        world.runFrame(1.0 / 60.0);
    state.SetLabel(std::to_string(state.range(0)) + " objects with an every-frame hook");
}
// The empty world is the baseline: the 1000-object time less this one, divided by 1000, is the
// cost per object.
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(1000);

void BM_Instantiate(benchmark::State& state) {
    engine::Log::setEcho(false);
    registerTypes();
    engine::WorldOptions options;
    options.assetRoot = benchAssets();
    engine::World world(options);
    world.assets().loadJson("Bench/Many");  // parse once: the template is cached like any asset
    for (auto _ : state) {
        engine::GameObject* root = world.instantiate("Bench/Many");
        benchmark::DoNotOptimize(root);
        // Removal is not timed, and doing it each pass keeps the world from growing with the
        // iteration count.
        state.PauseTiming();
        world.destroy(root);
        world.runFrame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.SetLabel("200-object template");
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

// The game's merge effect, the way the player ball shows it: made from its template each time
// (BM_InstantiateEffect), or taken from the object pool (BM_PoolSpawn). Each iteration makes one
// effect and ends it the way its particles do; the pool gets it back through its PooledItem.
// Argument 0: the shipped effect, whose 36-particle burst leaves when it is switched on (the same
// work on both sides). Argument 1: the same template playing later (playOnEnable off), so that
// only making or reusing the object is measured (the pool's side includes handing it back).
constexpr const char* kEffect = "Fx/Merge";

engine::WorldOptions effectAssets(bool burstLater) {
    engine::WorldOptions options;
    options.assetRoot = TWOFOLD_SOURCE_ASSETS;
    if (!burstLater) return options;
    const std::filesystem::path src = TWOFOLD_SOURCE_ASSETS;
    const auto root = std::filesystem::temp_directory_path() / "twofold-bench-effect";
    std::filesystem::create_directories(root / "Fx");
    std::filesystem::create_directories(root / "Material");
    std::filesystem::copy_file(src / "Material" / "Spark.json", root / "Material" / "Spark.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(src / "Fx" / "Merge.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string on = "\"playOnEnable\": true";
    if (auto at = text.find(on); at != std::string::npos) text.replace(at, on.size(), "\"playOnEnable\": false");
    std::ofstream(root / "Fx" / "Merge.json") << text;
    options.assetRoot = root;
    return options;
}

void endEffect(engine::GameObject* fx) {
    if (auto* ps = fx->getComponent<engine::ParticleSystem>()) {
        if (!ps->isPlaying()) ps->play();  // playing later: started here, outside the measure
        ps->stop(true);
    }
}

void BM_InstantiateEffect(benchmark::State& state) {
    engine::Log::setEcho(false);
    app::registerAllTypes();
    engine::World world(effectAssets(state.range(0) != 0));
    engine::GameObject* level = world.createObject("Level");
    world.assets().loadJson(kEffect);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        engine::GameObject* fx = world.instantiate(kEffect, level);
        allocations += bench::allocationCount() - before;
        benchmark::DoNotOptimize(fx);
        state.PauseTiming();
        world.destroy(fx);
        world.runFrame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstantiateEffect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PoolSpawn(benchmark::State& state) {
    engine::Log::setEcho(false);
    app::registerAllTypes();
    engine::World world(effectAssets(state.range(0) != 0));
    engine::GameObject* level = world.createObject("Level");
    // Warm-up: the pool makes its instance, the world's lists grow to their size.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* fx = world.pool().spawn(kEffect, {0, 3, 10}, glm::quat(1, 0, 0, 0), level);
        world.runFrame(1.0 / 60.0);
        endEffect(fx);
        world.runFrame(1.0 / 60.0);
    }
    std::uint64_t allocations = 0;
    const bool burstLater = state.range(0) != 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        engine::GameObject* fx = world.pool().spawn(kEffect, {0, 3, 10}, glm::quat(1, 0, 0, 0), level);
        benchmark::DoNotOptimize(fx);
        if (burstLater) {
            world.pool().despawn(fx);  // nothing played: handed back straight away
        } else {
            endEffect(fx);  // its particles stop: back to the pool
        }
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["made"] = static_cast<double>(world.pool().madeCount(kEffect));
}
BENCHMARK(BM_PoolSpawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
