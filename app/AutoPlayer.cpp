#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/Trap.h"
#include "game/gameplay/TwinBarBridge.h"

namespace app {

namespace {

constexpr int kFingerId = 7;
constexpr float kLaneStep = 0.25f;   // u between the lanes compared
constexpr float kLookAhead = 30.0f;  // u of road looked at

// The skill model. A casual player (skill 0.3) reacts in about a quarter of a second and misses
// the middle of a lane by about a quarter of a lane (1.5 u); an exact player (1) reacts at once
// and hits it. Both shrink linearly from skill 0 (0.34 s, 0.54 u) to 1 (none), which puts 0.3 at
// 0.24 s and 0.38 u. The thumb's sideways speed grows from 10 to 18 u/s.
constexpr float kReactionAtZero = 0.34f;    // s of reaction delay at skill 0
constexpr float kAimNoiseAtZero = 0.54f;    // u, standard deviation of the aim error at skill 0
constexpr float kAimNoiseHold = 0.5f;       // s between two draws of the aim error (it glides between them)
constexpr float kThumbSpeedAtZero = 10.0f;  // u/s the finger moves the ball at most, at skill 0
constexpr float kThumbSpeedAtOne = 18.0f;   // and at skill 1

AutoPlayer::Footprint footprintOf(const engine::GameObject& o) {
    const glm::vec3 p = o.transform().position();
    const glm::vec3 s = o.transform().lossyScale();
    return {p.x - s.x / 2, p.x + s.x / 2, p.z - s.z / 2, p.z + s.z / 2, p.y + s.y / 2};
}

engine::Camera* cameraOf(engine::World& world) {
    GamePlay* play = GamePlay::Instance();
    if (play && play->GameCamera) return play->GameCamera.get();
    return engine::Camera::main(world);
}

PlayerBall* ballOf() {
    GamePlay* play = GamePlay::Instance();
    if (!play || !play->Level || !play->Level->Player) return nullptr;
    return play->Level->Player->PlayerBall.get();
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, engine::Input& input, float skill, std::uint32_t seed)
    : m_world(world), m_input(input), m_skill(std::clamp(skill, 0.0f, 1.0f)), m_random(seed) {
    m_world.addSystem(this);
}

AutoPlayer::~AutoPlayer() { m_world.removeSystem(this); }

void AutoPlayer::press(const glm::vec2& at) {
    m_finger = at;
    m_input.feed({engine::Input::FingerEvent::Kind::Press, kFingerId, at, false});
    m_down = true;
}

void AutoPlayer::lift() {
    if (!m_down) return;
    m_input.feed({engine::Input::FingerEvent::Kind::Release, kFingerId, m_finger, false});
    m_down = false;
}

void AutoPlayer::frameStart() {
    GamePlay* play = GamePlay::Instance();
    PlayerBall* ball = ballOf();
    engine::Camera* camera = cameraOf(m_world);
    if (!play || !ball || !camera || !play->IsGameState() || !play->IsStageReady || ball->IsEnterGoal()) {
        lift();
        m_delayed.clear();
        return;
    }
    const glm::vec2 home(static_cast<float>(camera->pixelWidth()) / 2,
                         static_cast<float>(camera->pixelHeight()) * 0.3f);
    if (!m_down) {
        press(home);
        return;
    }

    // The lane chosen now is acted on after the reaction delay.
    survey(play->Level->gameObject());
    m_delayed.push_back(chooseLane(*ball));
    // A paused frame (time scale 0) counts as a short one: the delay is about seconds of play.
    const float dt = std::clamp(m_world.time().deltaTime(), 1.0f / 240.0f, 1.0f / 15.0f);
    const auto delayFrames = static_cast<size_t>(std::lround((1.0f - m_skill) * kReactionAtZero / dt));
    while (m_delayed.size() > delayFrames + 1)
        m_delayed.pop_front();
    if (m_skill < 1.0f) {
        m_noiseClock -= dt;
        if (m_noiseClock <= 0.0f) {
            // A normal draw (Box-Muller) of the aim error the thumb drifts to next.
            const float u1 = std::max(m_random.value(), 1e-6f), u2 = m_random.value();
            m_noiseTarget =
                (1.0f - m_skill) * kAimNoiseAtZero * std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
            m_noiseClock = kAimNoiseHold;
        }
        m_noise += (m_noiseTarget - m_noise) * std::min(1.0f, dt / 0.15f);
    }
    m_aim = m_delayed.front() + m_noise;

    // Finger pixels for the sideways distance, measured as the ball measures the finger.
    const glm::vec3 p = ball->transform().position();
    const float depth = glm::distance(camera->transform().position(), p);
    engine::Finger probe;
    probe.previousPosition = home;
    probe.position = home + glm::vec2(100.0f, 0.0f);
    const float worldPer100 = engine::Input::worldDelta(probe, *camera, depth).x * ball->InputFactorX;
    if (std::abs(worldPer100) < 1e-4f) return;
    const float maxStep = (kThumbSpeedAtZero + (kThumbSpeedAtOne - kThumbSpeedAtZero) * m_skill) * dt;
    const float dx = std::clamp(m_aim - p.x, -maxStep, maxStep);
    glm::vec2 next = m_finger + glm::vec2(dx / worldPer100 * 100.0f, 0.0f);
    if (next.x < 20.0f || next.x > static_cast<float>(camera->pixelWidth()) - 20.0f) {
        lift();  // out of room: let go and take hold again in the middle, as a thumb does
        return;
    }
    if (next != m_finger) {
        m_finger = next;
        m_input.feed({engine::Input::FingerEvent::Kind::Move, kFingerId, next, false});
    }
}

void AutoPlayer::survey(const engine::GameObject& level) {
    if (level.id() != m_surveyed) {
        m_surveyed = level.id();
        m_support.clear();
        m_traps.clear();
        m_bridges.clear();
        std::vector<const engine::GameObject*> bars;
        for (TwinBarBridge* bridge : level.getComponentsInChildren<TwinBarBridge>()) {
            engine::GameObject* l = bridge->left.get();
            engine::GameObject* r = bridge->right.get();
            if (!l || !r) continue;
            m_bridges.push_back({footprintOf(*l), footprintOf(*r)});
            bars.push_back(l);
            bars.push_back(r);
        }
        for (engine::BoxCollider* box : level.getComponentsInChildren<engine::BoxCollider>()) {
            if (box->isTrigger()) continue;
            const engine::GameObject& o = box->gameObject();
            if (std::find(bars.begin(), bars.end(), &o) != bars.end()) continue;
            if (!o.getComponent<Trap>()) {
                m_support.push_back(footprintOf(o));
                continue;
            }
            Footprint f = footprintOf(o);
            // A trap that a clip slides to and fro is a danger over the whole of its way.
            if (const engine::Animation* a = o.getComponent<engine::Animation>()) {
                const float half = (f.x1 - f.x0) / 2;
                const float base = o.transform().position().x - o.transform().localPosition().x;
                for (const engine::AnimationClip& clip : a->clips) {
                    for (const engine::AnimationKey& k : clip.position) {
                        f.x0 = std::min(f.x0, base + k.value.x - half);
                        f.x1 = std::max(f.x1, base + k.value.x + half);
                    }
                }
            }
            m_traps.push_back(f);
        }
        m_ballsAge = 1000;
    }
    if (++m_ballsAge < 10) return;
    m_ballsAge = 0;
    m_balls.clear();
    // The world's list by type is kept until something changes; the level's own balls come out
    // in the same order as a walk of the level would give them.
    for (Numbes* n : m_world.findObjectsOfType<Numbes>()) {
        if (n->transform().isChildOf(level.transform())) m_balls.emplace_back(n);
    }
}

float AutoPlayer::chooseLane(const PlayerBall& ball) {
    const glm::vec3 b = ball.transform().position();
    const float r = ball.transform().localScale().y / 2;
    const GameConfig* config = Numbes::Config(m_world);
    const float maxX = config ? config->RoadMaxX - r : 4.0f;
    const int num = ball.Num;

    // Everything that does not depend on the lane is worked out once, before the lanes.
    // The water: at each distance ahead where some lane has road, a lane without it is a fall.
    m_supportNear.clear();
    for (const Footprint& f : m_support) {
        if (f.z1 >= b.z - 1 && f.z0 <= b.z + kLookAhead && std::abs(f.top - (b.y - r)) < 0.6f)
            m_supportNear.push_back(f);
    }
    // A bridge carries a ball wider than the space between its bars in the middle (rolling on both
    // bars), and a narrower one only on top of one bar.
    for (const auto& [left, right] : m_bridges) {
        if (left.z1 < b.z - 1 || left.z0 > b.z + kLookAhead || std::abs(left.top - (b.y - r)) >= 0.6f) continue;
        const float inner = right.x0 - left.x1;
        if (2 * r > inner + 0.35f) {
            const float mid = (left.x1 + right.x0) / 2, room = std::max(0.3f, r - inner / 2);
            m_supportNear.push_back({mid - room, mid + room, left.z0, left.z1, left.top});
        } else {
            m_supportNear.push_back(left);
            m_supportNear.push_back(right);
        }
    }
    constexpr std::array<float, 4> kLookDistances = {0.8f, 2.0f, 4.0f, 7.0f};
    std::array<float, 4> fallPenalty{};
    for (size_t i = 0; i < kLookDistances.size(); ++i) {
        const float dz = kLookDistances[i];
        const float z = b.z + dz;
        fallPenalty[i] = 200.0f / (1.0f + dz * 0.3f);
        m_roadAhead[i].clear();
        for (const Footprint& f : m_supportNear) {
            if (z >= f.z0 && z <= f.z1) m_roadAhead[i].push_back({f.x0 + 0.2f, f.x1 - 0.2f});
        }
    }
    // Traps near enough to matter; one further on is dodged in time.
    m_hazards.clear();
    for (const Footprint& t : m_traps) {
        if (t.z1 < b.z - 1 || t.z0 > b.z + kLookAhead) continue;
        const float dz = std::max(0.0f, t.z0 - b.z);
        if (t.z1 < b.z - r || dz > 6.0f) continue;
        m_hazards.push_back({t.x0, t.x1, (num <= 2 ? 300.0f : 120.0f) / (1.0f + dz * 0.1f)});
    }
    // Number balls ahead: the ones of the ball's value are wanted, the others in the way.
    m_targets.clear();
    for (const engine::ComponentRef<Numbes>& ref : m_balls) {
        Numbes* n = ref.get();
        if (!n || n->IsDestroy || !n->gameObject().activeInHierarchy()) continue;
        const glm::vec3 q = n->transform().position();
        const float dz = q.z - b.z;
        if (dz < 0.3f || dz > kLookAhead) continue;
        const bool wanted = n->_index == num && !n->IsSplited && num < 2048;
        const float score = wanted ? 60.0f / (1.0f + dz * 0.12f) : -(dz < 16.0f ? 20.0f / (1.0f + dz * 0.2f) : 0.0f);
        m_targets.push_back({q.x, r + n->Scale() / 2 - 0.15f, score});
    }

    // Each lane's score adds, in this order: distance, water, traps, then the balls in survey
    // order. Road spans and balls only touch the lanes they reach.
    m_lanes.clear();
    m_scores.clear();
    for (float x = -maxX; x <= maxX + 1e-3f; x += kLaneStep) {
        m_lanes.push_back(x);
        m_scores.push_back(-0.4f * std::abs(x - b.x));
    }
    const size_t laneTotal = m_lanes.size();
    for (size_t i = 0; i < m_roadAhead.size(); ++i) {
        if (m_roadAhead[i].empty()) continue;
        m_covered.assign(laneTotal, 0);
        for (const Span& span : m_roadAhead[i]) {
            // The lanes strictly inside the span (the lanes are in increasing order).
            const auto from = std::upper_bound(m_lanes.begin(), m_lanes.end(), span.lo);
            const auto to = std::lower_bound(from, m_lanes.end(), span.hi);
            std::fill(m_covered.begin() + (from - m_lanes.begin()), m_covered.begin() + (to - m_lanes.begin()), 1);
        }
        for (size_t k = 0; k < laneTotal; ++k) {
            if (!m_covered[k]) m_scores[k] -= fallPenalty[i];
        }
    }
    for (const Hazard& h : m_hazards) {
        for (size_t k = 0; k < laneTotal; ++k) {
            const float x = m_lanes[k];
            if (x + r * 0.9f > h.x0 && x - r * 0.9f < h.x1) m_scores[k] -= h.penalty;
        }
    }
    if (m_lanes.empty()) return b.x;
    const auto laneCount = static_cast<std::ptrdiff_t>(m_lanes.size());
    for (const Target& t : m_targets) {
        // From a lane or so before the reach to a lane or so after it; the test itself is exact.
        const auto first = static_cast<std::ptrdiff_t>(std::floor((t.x - t.reach - m_lanes[0]) / kLaneStep)) - 1;
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(first, 0); k < laneCount; ++k) {
            const float x = m_lanes[static_cast<size_t>(k)];
            if (x > t.x + t.reach + kLaneStep) break;
            if (std::abs(x - t.x) <= t.reach) m_scores[static_cast<size_t>(k)] += t.score;
        }
    }
    float best = b.x, bestScore = -1e9f;
    for (size_t k = 0; k < m_lanes.size(); ++k) {
        if (m_scores[k] > bestScore) {
            bestScore = m_scores[k];
            best = m_lanes[k];
        }
    }
    return best;
}

}  // namespace app
