// Analytics costs on the frame: handing an event over (queue, trace record) and the end-of-frame
// flush, one durable SQLite transaction per frame that sent anything.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "services/analytics/AnalyticsService.h"

namespace {

std::filesystem::path benchDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

services::AnalyticsServiceOptions benchOptions(const std::filesystem::path& dir) {
    services::AnalyticsServiceOptions o;
    o.dataDir = dir;
    o.realTime = [] { return 0.0; };
    o.gameTime = [] { return 0.0; };
    return o;
}

// One progression event handed over (no flush).
void BM_AnalyticsSend(benchmark::State& state) {
    auto dir = benchDataDir();
    {
        services::AnalyticsService s(benchOptions(dir));
        int n = 0;
        for (auto _ : state) {
            s.addProgressionEvent(services::ProgressionStatus::Start, "game", "level", std::to_string(++n));
            if (s.pendingCount() >= 4096) {
                state.PauseTiming();
                s.flush();
                state.ResumeTiming();
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsSend)->Unit(benchmark::kMicrosecond);

// A frame's batch of `range(0)` events written at the end of the frame.
void BM_AnalyticsFrameFlush(benchmark::State& state) {
    auto dir = benchDataDir();
    {
        services::AnalyticsService s(benchOptions(dir));
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < state.range(0); ++i)
                s.addDesignEvent("homepage:enter");
            state.ResumeTiming();
            s.flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsFrameFlush)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
