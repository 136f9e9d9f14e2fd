#pragma once
// A small level of the road with the real physics, tweens, input and game controller: a test
// describes the level (road pieces, traps, number balls, the player ball, the goal, the dead
// line), the controller loads it from a one-level catalogue, and frames run at exactly one
// physics step each (0.02 s) unless the test asks for another frame time. The shipped tuning asset and number-ball
// templates are used.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/GameStatics.h"
#include "tests/support/SceneTestContext.h"

namespace engine {
class Input;
class PhysicsWorld;
class PreferenceStore;
class TweenSystem;
class VirtualCamera;
}  // namespace engine

class GameConfig;
class GamePlay;
class Goal;
class PlayerBall;

namespace road_test {

/// Height of the road's top surface in the fixture levels (the tuning asset's fall camera height
/// lies below it and its water height further down).
constexpr float kRoadTop = 3.0f;
/// Size (diameter) of the number ball of value v in the shipped templates.
float ballSize(int value);

/// One line of the trace that a test watches: {"kind":"ball",...} or {"kind":"state",...}.
struct Event {
    std::string kind;   // "ball" or "state"
    std::string event;  // merge, split, goal, hole, water, fall; or the state's name
    int num = 0;
    int frame = 0;  // frames run by the scene when it was written
};

/// A level description, turned into a level template.
class LevelSpec {
public:
    /// A solid road piece from z0 to z1, `halfWidth` either side of x = 0 (or of `x`).
    LevelSpec& road(float z0, float z1, float halfWidth = 8.0f, float x = 0.0f);
    /// A trap tile flush with the road surface from z0 to z1.
    LevelSpec& trap(float z0, float z1, float halfWidth = 8.0f);
    /// A lying number ball of value v, its bottom on the road; `fields` go to its Numbes.
    LevelSpec& ball(int value, float x, float z, nlohmann::json fields = nlohmann::json::object());
    /// The player ball, dropped from a little above the road.
    LevelSpec& player(float x, float z, float speed = 8.0f);
    /// The goal: its trigger at z, 11 holes 5 u apart beyond it, and the wall.
    LevelSpec& goal(float z);
    /// The dead line under the road from z0 to z1.
    LevelSpec& deadLine(float z0, float z1);
    nlohmann::json toJson() const;

private:
    nlohmann::json m_children = nlohmann::json::array();
    int m_next = 0;
};

class RoadScene {
public:
    /// `config` is the tuning asset's text; empty: the shipped one. Frames last `frameSeconds`
    /// (by default one physics step).
    explicit RoadScene(const std::string& config = {}, double frameSeconds = 0.02);
    ~RoadScene();

    /// Writes the level and creates the camera rig and the controller, which loads the level
    /// within two frames; runs those frames.
    void load(const LevelSpec& level);
    /// The same with the shipped levels (Level_1, Level_2, … in a catalogue of their own),
    /// starting at level number `level`.
    void loadShipped(int level);
    /// Builds the level without a controller (number balls and road pieces on their own) and
    /// returns its root.
    engine::GameObject* build(const LevelSpec& level);
    void frames(int n = 1);
    /// Runs frames until `done` holds, at most `limit`; false when it never held.
    template <class F>
    bool runUntil(F&& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    engine::World& world() { return ctx.world(); }
    GamePlay& play();
    PlayerBall& ball();
    Goal& goal();
    const GameConfig& config();
    engine::PhysicsWorld& physics() { return *ctx.host().physics(); }
    engine::Input& input() { return *ctx.host().input(); }
    engine::VirtualCamera& fallCamera();

    /// Events seen so far, and those of one kind and event name.
    const std::vector<Event>& events() const { return m_events; }
    std::vector<Event> events(const std::string& kind, const std::string& event = {}) const;
    /// An active object of the level by name.
    engine::GameObject* find(const std::string& name);
    int frameCount() const { return m_frames; }

private:
    void copyShipped(const std::string& folder);
    void startController();

    /// Stops recording the trace before the level's objects go.
    struct TraceListening {
        ~TraceListening();
    };

    // In construction order: the trace recording goes first, then the world with its objects
    // and systems, then what the recording wrote into.
    std::vector<Event> m_events;
    int m_frames = 0;
    engine::ObjectRef m_play;
    engine::ObjectRef m_fallCamera;
    GGame::GameStaticsScope m_statics;
    testing_support::SceneTestContext ctx;
    TraceListening m_listening;
};

}  // namespace road_test
