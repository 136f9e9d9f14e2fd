/*
 * Makes the shared generator and draws indices from it. Draws go through generator(), which seeds
 * Rand whenever it is empty, so the first draw after Reset starts a new sequence.
 */
#include "game/GameFramework/RandomTools.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

engine::Random& RandomTools::generator() {
    if (!Rand) {
        engine::World* world = engine::World::currentOrNull();
        std::uint32_t seed = 0;
        if (world && world->seedGiven()) {
            seed = world->random().next();
        } else {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            seed =
                static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
        }
        Rand.emplace(seed);
    }
    return *Rand;
}

int RandomTools::PickRandomIndex(int count) { return generator().range(0, count); }

std::size_t RandomTools::WeightedIndex(std::span<const int> weights) {
    // The sum in 64 bits: weights near the int limit must not wrap into a negative total.
    std::int64_t sum = 0;
    for (int w : weights)
        sum += w;
    // The cap leaves room for the + 1 of the exclusive upper bound, which would otherwise overflow
    // int.
    if (sum > INT32_MAX - 1) sum = INT32_MAX - 1;
    std::int64_t r = generator().range(1, static_cast<int>(std::max<std::int64_t>(sum, 0)) + 1);
    // With weights {1, 0, 3}, r is 1 to 4: 1 stops at index 0, while 2 goes to 1, 1, then -2 and
    // stops at index 2.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r <= 0) return i;
    }
    return 0;
}

void RandomTools::logEmptyPick(std::string_view what) {
    engine::Log::error("RandomTools." + std::string(what) + ": nothing to pick from (an empty collection)");
}
