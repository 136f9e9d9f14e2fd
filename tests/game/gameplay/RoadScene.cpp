/*
 * Builds small road levels as JSON and runs the game's controller on them in a test world. Each
 * LevelSpec call appends objects to one child array, toJson wraps that array under a Level root,
 * and RoadScene writes the result as an asset beside copies of the shipped ones. The constructor
 * prepares types, store, assets, systems and the trace listener. After it, load or loadShipped
 * must run before play, ball, goal, config or fallCamera, because those follow references that
 * startController sets. While frames run, the listener turns "ball" and "state" trace records into
 * events stamped with the scene's frame count.
 */
#include "tests/game/gameplay/RoadScene.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/VirtualCamera.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/GamePlayTypes.h"
#include "game/gameplay/GameplayDataTypes.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/RoadTypes.h"
#include "game/profile/Game.h"

namespace road_test {

using nlohmann::json;

// The loop finds the smallest k for which 2 << k reaches the value, and each step adds 0.13 to the
// diameter: 2 gives k = 0 and 0.9, 8 gives k = 2 and 1.16, 2048 gives k = 10 and 2.2. Values below
// 2 also give 0.9. The value must not exceed 2^30, the largest power of two that fits an int.
float ballSize(int value) {
    int k = 0;
    while ((2 << k) < value)
        ++k;
    return 0.9f + 0.13f * static_cast<float>(k);
}

namespace {

json vec(float x, float y, float z) { return json::array({x, y, z}); }

// The collider stays a unit cube and the object's scale gives it its size. It is put in before the
// extra components, so it is at index 0, where goal() and deadLine() reach it to set isTrigger.
json box(const std::string& name, glm::vec3 centre, glm::vec3 size, json extra = json::array()) {
    json comps = json::array({{{"type", "BoxCollider"}, {"fields", {{"size", vec(1, 1, 1)}}}}});
    for (auto& c : extra)
        comps.push_back(c);
    return {{"name", name},
            {"position", vec(centre.x, centre.y, centre.z)},
            {"scale", vec(size.x, size.y, size.z)},
            {"components", comps}};
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// ---- LevelSpec ----

LevelSpec& LevelSpec::road(float z0, float z1, float halfWidth, float x) {
    // The piece is 1 high and centred half a unit under kRoadTop, which puts its top face exactly
    // at that height: road(0, 20) is centred at (0, 2.5, 10) with size (16, 1, 20). The counter is
    // shared with trap(), so no two pieces of a level get the same number.
    m_children.push_back(
        box("Road_" + std::to_string(m_next++), {x, kRoadTop - 0.5f, (z0 + z1) / 2}, {2 * halfWidth, 1, z1 - z0}));
    return *this;
}

LevelSpec& LevelSpec::trap(float z0, float z1, float halfWidth) {
    // Same height and thickness as a road piece, so a ball meets no step at its edge. The collider
    // is solid, unlike that of the dead line, which shares the "Trap" tag but has no Trap
    // component.
    json o = box("Trap_" + std::to_string(m_next++), {0, kRoadTop - 0.5f, (z0 + z1) / 2}, {2 * halfWidth, 1, z1 - z0},
                 json::array({{{"type", "Trap"}}}));
    o["tag"] = "Trap";
    m_children.push_back(o);
    return *this;
}

LevelSpec& LevelSpec::ball(int value, float x, float z, json fields) {
    // The position is the ball's centre, so half the diameter is added to the road height: a ball
    // of value 8 sits at 3 + 0.58 = 3.58. The value must be one that has a shipped Ball_ template.
    json o = {{"template", "Ball/Ball_" + std::to_string(value)},
              {"position", vec(x, kRoadTop + ballSize(value) / 2, z)}};
    // With no fields given, no override is written and the template's own values stay.
    if (!fields.empty()) o["overrides"] = {{"Numbes", fields}};
    m_children.push_back(o);
    return *this;
}

LevelSpec& LevelSpec::player(float x, float z, float speed) {
    // Fields that hold a component name both the object's id and the component type; BallTransform
    // and BallPivot below give the id alone.
    auto ref = [](const char* id, const char* comp) { return json{{"ref", id}, {"component", comp}}; };
    json ball = {
        {"id", "pb"},
        {"name", "PlayerBall"},
        {"position", vec(x, kRoadTop + 0.6f, z)},
        {"components", json::array({{{"type", "Rigidbody"}, {"fields", {{"mass", 1}, {"angularDrag", 0.05}}}},
                                    {{"type", "SphereCollider"},
                                     {"fields", {{"radius", 0.5}, {"material", {{"asset", "Ball/BallPhysics"}}}}}},
                                    {{"type", "ConstantForce"}},
                                    {{"type", "PlayerBall"},
                                     {"fields",
                                      {{"_speed", speed},
                                       {"xDrag", 2},
                                       {"_rigidBody", ref("pb", "Rigidbody")},
                                       {"Collider", ref("pb", "SphereCollider")},
                                       {"_constantForce", ref("pb", "ConstantForce")},
                                       {"BallTransform", {{"ref", "pb"}}},
                                       {"BallPivot", {{"ref", "pivot"}}},
                                       {"meshFilter", ref("mesh", "MeshFilter")}}}}})},
        {"children",
         json::array({{{"id", "pivot"},
                       {"name", "Pivot"},
                       {"children",
                        json::array({{{"id", "mesh"},
                                      {"name", "Mesh"},
                                      {"components", json::array({{{"type", "MeshFilter"},
                                                                   {"fields", {{"mesh", "NumberBall/2"}}}}})}}})}}})}};
    // The ball is a child of the Player object, whose PlayerBall field points back at it;
    // RoadScene::ball() reaches the ball through that field.
    m_children.push_back(
        {{"name", "Player"},
         {"components", json::array({{{"type", "Player"}, {"fields", {{"PlayerBall", ref("pb", "PlayerBall")}}}}})},
         {"children", json::array({ball})}});
    return *this;
}

LevelSpec& LevelSpec::goal(float z) {
    // Two high and centred 1 above the road, the trigger stands on the surface from y = 3 to y =
    // 5. Its width of 16 covers a road piece of the default half width 8.
    json trigger = box("GoalTrigger", {0, kRoadTop + 1, z}, {16, 2, 1});
    trigger["tag"] = "Goal";
    trigger["components"][0]["fields"]["isTrigger"] = true;
    m_children.push_back(trigger);

    json holes = json::array(), refs = json::array();
    // Hole k lies 5 + 5k beyond the goal and takes the number 2 << k: hole 0 is 5 away with 2,
    // hole 10 is 55 away with 2048. The references are gathered in the same order, so the Goal's
    // list runs from the nearest hole to the farthest.
    for (int k = 0; k < 11; ++k) {
        const std::string id = "hole" + std::to_string(k);
        refs.push_back({{"ref", id}, {"component", "GoalHole"}});
        // Relative to its hole, the floor's top is at -0.8 + 0.25 = -0.55, so a ball has to sink
        // below road level to land on it.
        json floor = box("Floor", {0, -0.8f, 0}, {4, 0.5f, 4});
        holes.push_back({{"id", id},
                         {"name", "Hole_" + std::to_string(k)},
                         {"position", vec(0, 0, 5.0f + 5.0f * static_cast<float>(k))},
                         {"components", json::array({{{"type", "GoalHole"}, {"fields", {{"number", 2 << k}}}}})},
                         {"children", json::array({floor})}});
    }
    // The parent holds the offset of 7.5, midway between hole 0 at 5 and hole 1 at 10. The Goal is
    // given the inner Wall, which has no offset of its own here.
    json wallRoot = {{"name", "WallRoot"},
                     {"position", vec(0, 0, 7.5f)},
                     {"children", json::array({{{"id", "wall"}, {"name", "Wall"}}})}};
    holes.push_back(wallRoot);
    // unitSize equals the hole spacing used in the loop above.
    m_children.push_back(
        {{"name", "Goal"},
         {"position", vec(0, kRoadTop, z)},
         {"components",
          json::array({{{"type", "Goal"},
                        {"fields", {{"holes", refs}, {"wallTransform", {{"ref", "wall"}}}, {"unitSize", 5}}}}})},
         {"children", holes}});
    return *this;
}

LevelSpec& LevelSpec::deadLine(float z0, float z1) {
    // At 400 wide it also lies under balls that leave the road sideways. Its top is at y = 0.5,
    // which is 2.5 below the road surface.
    json o = box("DeadLine", {0, 0, (z0 + z1) / 2}, {400, 1, z1 - z0});
    o["tag"] = "Trap";
    o["components"][0]["fields"]["isTrigger"] = true;
    m_children.push_back(o);
    return *this;
}

// Reads the children without changing them, so a spec can be extended and turned into JSON again.
json LevelSpec::toJson() const {
    return {{"objects", nlohmann::json::array({{{"name", "Fixture"},
                                                {"components", nlohmann::json::array({{{"type", "Level"}}})},
                                                {"children", m_children}}})}};
}

// ---- RoadScene ----

RoadScene::RoadScene(const std::string& config, double frameSeconds) : ctx(frameSeconds) {
    // A static initialiser runs once per process, so later scenes do not register the types a
    // second time.
    static bool registered = [] {
        engine::registerRenderTypes();
        engine::registerPhysicsTypes();
        registerGameplayDataTypes();
        registerGamePlayTypes();
        registerRoadTypes();
        return true;
    }();
    (void)registered;
    // The store lives in memory, so nothing a test saves reaches the disk.
    ctx.host().useStore(engine::PreferenceStore::openInMemory());

    // The shipped templates, materials and tuning asset, beside the test's own level.
    copyShipped("Ball");
    copyShipped("Material");
    ctx.writeAsset(
        "Config/GameConfig.json",
        config.empty() ? readFile(std::filesystem::path(TWOFOLD_TEST_ASSETS) / "Config/GameConfig.json") : config);
    // All three level numbers name the same level, so moving on from level 1 to 2 loads the
    // fixture again. loadShipped() later overwrites this table with its own.
    ctx.writeAsset("Table/LevelTable_LevelDatas_a.json", R"({"type": "LevelTable_LevelDatas", "fields": {"LevelDatas": [
      {"LevelID": 1, "Name": "Fixture"}, {"LevelID": 2, "Name": "Fixture"}, {"LevelID": 3, "Name": "Fixture"}]}})");

    ctx.host().addPhysics();
    ctx.host().addTweens();
    ctx.host().addInput(false);

    engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string& line) {
        // Other kinds are dropped before the line is parsed as JSON.
        if (r.kind() != "ball" && r.kind() != "state") return;
        json j = json::parse(line);
        Event e;
        e.kind = r.kind();
        // Ball records carry their name under "event" and state records under "state"; a missing
        // key gives an empty name.
        e.event = r.kind() == "ball" ? j.value("event", "") : j.value("state", "");
        e.num = j.value("num", 0);
        // frames() raises the counter after the frame has run, so an event from the very first
        // frame is stamped 0.
        e.frame = m_frames;
        m_events.push_back(e);
    });
}

// Members are destroyed in reverse order of declaration: m_listening, declared last, clears the
// trace listener while ctx and m_events still exist. Moving it up in the class would leave the
// listener writing into destroyed members.
RoadScene::~RoadScene() = default;

RoadScene::TraceListening::~TraceListening() { engine::Trace::setListener({}); }

// Takes only the entries directly inside the folder, and throws if the folder does not exist.
void RoadScene::copyShipped(const std::string& folder) {
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(TWOFOLD_TEST_ASSETS) / folder))
        ctx.writeAsset(folder + "/" + f.path().filename().string(), readFile(f.path()));
}

// The asset has to be written first, because startController() already runs the frames in which
// the controller loads it.
void RoadScene::load(const LevelSpec& level) {
    ctx.writeAsset("Level/Fixture.json", level.toJson().dump(1));
    startController();
}

void RoadScene::loadShipped(int level) {
    // Every built level in number order, listed or not yet listed in the shipped catalogue.
    copyShipped("Level");
    json entries = json::array();
    // Counting stops at the first missing number, so a gap hides the levels after it: with
    // Level_1, Level_2 and Level_4 present, two are listed.
    for (int n = 1; ctx.world().assets().exists("Level/Level_" + std::to_string(n)); ++n)
        entries.push_back({{"LevelID", n}, {"Name", "Level_" + std::to_string(n)}});
    ctx.writeAsset("Table/LevelTable_LevelDatas_a.json",
                   json{{"type", "LevelTable_LevelDatas"}, {"fields", {{"LevelDatas", entries}}}}.dump());
    // The profile's level number picks the level, so it is set before the controller exists.
    GGame::Game::User().SetLevelNum(level);
    startController();
}

// Stands in for the main scene's camera and controller objects. The controller's references are
// filled by hand and must be set before the two frames at the end, during which it loads the
// level.
void RoadScene::startController() {
    engine::GameObject* cam = world().createObject("Main Camera");
    cam->transform().setPosition({0, kRoadTop + 6, -8});
    cam->transform().rotate({1, 0, 0}, 25.0f);
    auto* camera = cam->addComponent<engine::Camera>();
    engine::GameObject* runCam = world().createObject("CMDefault");
    auto* cmDefault = runCam->addComponent<engine::VirtualCamera>();
    engine::GameObject* fallCam = world().createObject("CMFallDead");
    auto* cmFall = fallCam->addComponent<engine::VirtualCamera>();
    cmFall->priority = 0;
    m_fallCamera = fallCam;

    engine::GameObject* controller = world().createObject("GamePlay");
    auto* play = controller->addComponent<GamePlay>();
    play->GameConfig.ptr = world().assets().load<GameConfig>("Config/GameConfig");
    play->GameCamera = camera;
    play->CMDefault = cmDefault;
    play->CMFallDead = cmFall;
    // The reference is to the object; play() looks the component up on each call.
    m_play = controller;
    frames(2);
}

// No frame is run and m_play stays unset, so play(), ball(), goal() and config() cannot be used
// after this alone.
engine::GameObject* RoadScene::build(const LevelSpec& level) {
    ctx.writeAsset("Level/Fixture.json", level.toJson().dump(1));
    return world().instantiate("Level/Fixture");
}

// Frames run one at a time so that the counter, and with it the stamp on each event, is exact.
void RoadScene::frames(int n) {
    for (int i = 0; i < n; ++i) {
        ctx.frames(1);
        ++m_frames;
    }
}

GamePlay& RoadScene::play() { return *m_play->getComponent<GamePlay>(); }

// The chain from controller to ball is followed on each call, so after a level change it leads to
// the new level's ball. Every link must be set, which holds once a level with a player has loaded.
PlayerBall& RoadScene::ball() { return *play().Level->Player->PlayerBall; }

Goal& RoadScene::goal() { return *play().Level->Goal; }

const GameConfig& RoadScene::config() { return *play().GameConfig.get(); }

engine::VirtualCamera& RoadScene::fallCamera() { return *m_fallCamera->getComponent<engine::VirtualCamera>(); }

// An empty event name matches every event of the kind. The result is a copy in recording order, so
// frames run later do not alter it.
std::vector<Event> RoadScene::events(const std::string& kind, const std::string& event) const {
    std::vector<Event> out;
    for (const Event& e : m_events) {
        if (e.kind == kind && (event.empty() || e.event == event)) out.push_back(e);
    }
    return out;
}

engine::GameObject* RoadScene::find(const std::string& name) { return world().find(name); }

}  // namespace road_test
