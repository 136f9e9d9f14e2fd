// A whole level played headless by the bot: the real program (main scene, controller, level,
// physics, tweens, screens, analytics) from the moment level 10 is loaded until it is won.
// Counter `x_realtime`: seconds of game time per second of CPU time.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/Runtime.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"

namespace {

void BM_Level(benchmark::State& state) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = std::filesystem::temp_directory_path() / ("twofold-bench-level-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        app::AppOptions o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 1;
        o.dataDir = dir / "data";
        o.assetsDir = TWOFOLD_SOURCE_ASSETS;
        o.untilLevel = 11;
        o.maxGameSeconds = 600.0;
        auto runtime = std::make_unique<app::Runtime>(o);
        GGame::Game::User().SetLevelNum(10);
        // Up to the frame in which level 10 is playable.
        while (!runtime->exitRequested() &&
               !(GamePlay::Instance() && GamePlay::Instance()->IsGameState() && GamePlay::Instance()->IsStageReady))
            runtime->runFrame();
        const double start = runtime->world().time().gameTime();
        state.ResumeTiming();
        while (!runtime->exitRequested() && GGame::Game::User().LevelNum() < 11)
            runtime->runFrame();
        state.PauseTiming();
        gameSeconds += runtime->world().time().gameTime() - start;
        runtime.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace
