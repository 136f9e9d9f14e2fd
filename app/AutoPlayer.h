#pragma once
// The playing bot (--autoplay): it steers the ball through the real input path, with one simulated
// finger that it presses on the run's touch surface and drags sideways as a player would. Every
// frame it looks ahead along the road at the number balls, traps and road edges, picks the lane
// that leads to balls of the ball's own value and away from traps, other values and the water,
// and moves the finger towards it. `skill` (0…1) adds a human reaction delay (0.34 s at 0, 0.24 s
// at 0.3), aim noise (a normal error of standard deviation 0.54 u at 0, 0.38 u — a quarter of a
// lane — at 0.3) and a slower thumb; at 1 the bot is exact.

#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectId.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"

namespace engine {
class Camera;
class Input;
class World;
}  // namespace engine

class Numbes;
class PlayerBall;

namespace app {

class AutoPlayer : public engine::System {
public:
    /// Registers itself with `world`; `seed` drives the noise of a skill below 1.
    AutoPlayer(engine::World& world, engine::Input& input, float skill, std::uint32_t seed);
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Decides this frame's finger movement and feeds it to the input before the input reads it.
    void frameStart() override;
    /// After a scenario, before the input.
    engine::SystemOrder order() const override { return engine::SystemOrder::AutoPlayer; }

    /// The lane (world x) the bot aims at now, for tests and tools.
    float aim() const { return m_aim; }

    /// A box's footprint in world x and z and the height of its top.
    struct Footprint {
        float x0, x1, z0, z1, top;
    };

private:
    /// Reads the level's road pieces and traps once per level, its number balls every few frames
    /// (merges and splits make new ones).
    void survey(const engine::GameObject& level);
    float chooseLane(const PlayerBall& ball);
    void press(const glm::vec2& at);
    void lift();

    engine::World& m_world;
    engine::Input& m_input;
    float m_skill;
    engine::Random m_random;
    std::deque<float> m_delayed;  // lanes chosen in the last frames, oldest first (reaction delay)
    float m_noise = 0.0f;         // aim offset now
    float m_noiseTarget = 0.0f;   // the offset it drifts to, drawn anew twice a second
    float m_noiseClock = 0.0f;    // s until the next draw
    bool m_down = false;
    glm::vec2 m_finger{0.0f};
    float m_aim = 0.0f;
    engine::ObjectId m_surveyed;  // the level the lists below describe
    int m_ballsAge = 0;           // frames since the number balls were listed
    std::vector<Footprint> m_support, m_traps;
    std::vector<std::pair<Footprint, Footprint>> m_bridges;  // a bridge's left and right bars
    std::vector<engine::ComponentRef<Numbes>> m_balls;

    // chooseLane's working lists, kept from frame to frame to spare the allocations.
    struct Span {
        float lo, hi;  // x range a lane must be strictly inside
    };
    struct Hazard {
        float x0, x1, penalty;
    };
    struct Target {
        float x, reach, score;
    };
    std::vector<Footprint> m_supportNear;
    std::array<std::vector<Span>, 4> m_roadAhead;  // road under each look-ahead distance
    std::vector<Hazard> m_hazards;
    std::vector<Target> m_targets;
    std::vector<float> m_lanes, m_scores;
    std::vector<unsigned char> m_covered;  // lanes with road under them at one distance
};

}  // namespace app
