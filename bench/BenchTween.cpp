// Cost of advancing running tweens by one frame.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenSystem.h"

namespace {

void BM_Tween(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Host host;
    engine::World& world = host.world();
    engine::TweenSystem& tweens = host.addTweens();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = world.createObject("Mover");
        // Endless there-and-back moves, so every tween is still running in every iteration.
        engine::tweenMove(o->transform(), {1.0f, 2.0f, static_cast<float>(i)}, 1.0f).loops(-1, engine::LoopType::Yoyo);
    }
    world.runFrame(1.0 / 60.0);  // sets the frame time; the tweens start
    for (auto _ : state)
        tweens.frameUpdate();
    state.SetLabel(std::to_string(n) + " running position tweens, one frame");
}
BENCHMARK(BM_Tween)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
