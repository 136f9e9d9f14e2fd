#pragma once
// The engine's seeded random generator. The same seed gives the same numbers on every machine:
// the mapping from raw bits to ranges is our own, not the standard library's distributions.

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint32_t seed);
    std::uint32_t seed() const { return m_seed; }

    /// An integer in [min, max); min when max <= min.
    int range(int min, int max);
    /// A float in [min, max] (both ends included).
    float range(float min, float max);
    /// A float in [0, 1].
    float value();
    /// A point inside the sphere of radius 1 (uniform in volume).
    glm::vec3 insideUnitSphere();
    /// 32 raw bits.
    std::uint32_t next() { return static_cast<std::uint32_t>(m_engine()); }

private:
    std::uint32_t m_seed = 1;
    std::mt19937 m_engine;
};

}  // namespace engine
