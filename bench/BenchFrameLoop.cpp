// Frame loop and template instantiation costs of the scene-object runtime.

#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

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

}  // namespace
