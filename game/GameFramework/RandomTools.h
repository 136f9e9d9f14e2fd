#pragma once
// Random picks from arrays and lists, uniform or by integer weights, all drawn from one shared
// generator. The generator is made on the first pick, seeded with the millisecond part of the
// local clock (0 to 999); in a run given its own seed (--seed) it is seeded from the run's
// generator instead, so such runs stay deterministic. It lives until the process ends or the
// game's statics are reset (GGame::GameStatics::Reset).
//
//   std::string face = RandomTools::PickRandomOne(faceSprites);         // uniform
//   int prize = RandomTools::PickRandomOne(prizes, {1, 0, 3});          // by weight
//   std::vector<int> three = RandomTools::PickRandom(cards, 3);        // without replacement
//
// Picking from an empty collection is a caller error: it is logged and gives a default value.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"

class RandomTools {
public:
    /// The shared generator; empty until the first pick.
    static inline std::optional<engine::Random> Rand;

    // Uniform picks
    /// The element at index r, r uniform in [0, size).
    template <class T>
    static T PickRandomOne(std::span<const T> values) {
        if (values.empty()) return emptyPick<T>("PickRandomOne");
        return values[static_cast<std::size_t>(generator().range(0, static_cast<int>(values.size())))];
    }
    template <class T>
    static T PickRandomOne(const std::vector<T>& values) {
        return PickRandomOne(std::span<const T>(values));
    }

    // Weighted pick
    /// An element chosen by weight: r uniform in 1..sum of weights; walking the weights from the
    /// first, the first index at which r minus the weights so far is 0 or less is chosen (index 0
    /// when none is, as with all weights 0). Weights beyond the last value fall to the last value;
    /// a weight of 0 is never chosen unless all are 0.
    template <class T>
    static T PickRandomOne(std::span<const T> values, std::span<const int> weights) {
        if (values.empty()) return emptyPick<T>("PickRandomOne (weighted)");
        std::size_t index = WeightedIndex(weights);
        return values[std::min(index, values.size() - 1)];
    }
    template <class T>
    static T PickRandomOne(const std::vector<T>& values, const std::vector<int>& weights) {
        return PickRandomOne(std::span<const T>(values), std::span<const int>(weights));
    }

    // Draw without replacement
    /// Elements from distinct positions, in draw order: num_values of them when that is less than
    /// the array's size, otherwise one fewer than the array holds (5 of 5 gives 4). Empty for
    /// num_values 0 or less.
    template <class T>
    static std::vector<T> PickRandom(std::span<const T> values, int num_values) {
        const int length = static_cast<int>(values.size());
        const int n = num_values < length ? num_values : length - 1;
        std::vector<T> result;
        if (n <= 0) return result;
        std::vector<int> index(values.size());
        std::iota(index.begin(), index.end(), 0);
        result.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            int j = generator().range(i, length);
            std::swap(index[static_cast<std::size_t>(i)], index[static_cast<std::size_t>(j)]);
            result.push_back(values[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])]);
        }
        return result;
    }
    template <class T>
    static std::vector<T> PickRandom(const std::vector<T>& values, int num_values) {
        return PickRandom(std::span<const T>(values), num_values);
    }

    // Indices
    /// An integer uniform in [0, count); 0 when count is 0 (or less).
    static int PickRandomIndex(int count);
    /// The index that the weighted pick chooses (see PickRandomOne with weights); it may lie past
    /// the end of a shorter list of values.
    static std::size_t WeightedIndex(std::span<const int> weights);

    /// The shared generator, made and seeded on first use.
    static engine::Random& generator();
    /// Forgets the shared generator: the next pick seeds a new one.
    static void Reset() { Rand.reset(); }

private:
    template <class T>
    static T emptyPick(std::string_view what) {
        logEmptyPick(what);
        return T{};
    }
    static void logEmptyPick(std::string_view what);
};
