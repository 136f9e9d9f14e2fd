/*
 * Turns the generator's raw 32-bit numbers into integers, floats and points, so each result
 * depends only on the seed and the draws made before it.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::setSeed(std::uint32_t seed) {
    m_seed = seed;
    m_engine.seed(seed);
}

int Random::range(int min, int max) {
    // Returns without a draw, so the sequence of later numbers doesn't shift.
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int. For range(0, 10), a raw 2147483648 is
    // half of 2^32 and gives 5.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 bits onto the span with negligible bias for game use.
    std::uint64_t r = (static_cast<std::uint64_t>(next()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::value() { return static_cast<float>(static_cast<double>(next()) / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Points in the cube's corners are thrown away and drawn again, which keeps the rest
        // uniform; about 52% are accepted.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
