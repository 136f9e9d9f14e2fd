// Preference store costs: a durable write (one committed, synced transaction) and a read, which
// must be a look-up in memory.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/storage/PreferenceStore.h"

namespace {

std::filesystem::path benchDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// A store of the size a player's profile and shop saves reach.
void fill(engine::PreferenceStore& store) {
    for (int i = 0; i < 40; ++i)
        store.setInt("Key" + std::to_string(i), i);
    store.setString("ShopCars", std::string(600, 'x'));
}

void BM_PrefsWrite(benchmark::State& state) {
    auto dir = benchDataDir();
    {
        auto store = engine::PreferenceStore::open(dir);
        fill(*store);
        int value = 0;
        for (auto _ : state)
            store->setInt("Coins", ++value);
        if (!store->allSaved()) state.SkipWithError("a write was refused");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefsRead(benchmark::State& state) {
    auto dir = benchDataDir();
    {
        auto store = engine::PreferenceStore::open(dir);
        fill(*store);
        store->setInt("Coins", 125);
        for (auto _ : state)
            benchmark::DoNotOptimize(store->getInt("Coins", 0));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsRead);

}  // namespace
