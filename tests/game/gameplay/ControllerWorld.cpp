#include "tests/game/gameplay/ControllerWorld.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/TypeRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"

namespace {
int s_worlds = 0;
}

ControllerWorld::ControllerWorld(int levelNum, std::uint32_t seed) {
    app::registerAllTypes();
    m_dir = std::filesystem::temp_directory_path() /
            ("twofold-controller-" + std::to_string(::getpid()) + "-" + std::to_string(++s_worlds));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_store = engine::PreferenceStore::open(m_dir);
    engine::PreferenceStore::setInstance(m_store.get());
    m_store->setInt("LevelNum", levelNum);
    GGame::Game::Reset();

    engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string& line) {
        auto j = nlohmann::json::parse(line);
        m_records.push_back({j.value("frame", std::int64_t{0}), j.value("t", 0.0), r.kind(), line});
    });
    engine::WorldOptions options;
    options.assetRoot = TWOFOLD_TEST_ASSETS;
    options.seed = seed;
    options.seedGiven = true;
    m_world = std::make_unique<engine::World>(options);
    m_audio = std::make_unique<engine::AudioSystem>(*m_world, std::make_unique<engine::NullAudioOutput>());
    m_physics = std::make_unique<engine::PhysicsWorld>(*m_world);
    m_tweens = std::make_unique<engine::TweenSystem>(*m_world);
    m_input = std::make_unique<engine::Input>(*m_world, false);
    m_world->addSystem(m_input.get());
    m_world->scenes().load("Main");
    frames(1);     // the controller's first frame: reset and Gaming
    seconds(0.4);  // the level is loaded and ready
}

ControllerWorld::~ControllerWorld() {
    m_world->shutdown();
    m_world->removeSystem(m_input.get());
    m_input.reset();
    m_tweens.reset();
    m_physics.reset();
    m_audio.reset();
    m_world.reset();
    engine::Trace::setListener({});
    GGame::Game::Reset();
    engine::PreferenceStore::setInstance(nullptr);
    m_store.reset();
    std::filesystem::remove_all(m_dir);
}

GamePlay& ControllerWorld::play() { return *GamePlay::Instance(); }

void ControllerWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        m_world->runFrame(1.0 / 60.0);
}

void ControllerWorld::seconds(double s) {
    double end = m_world->time().gameTime() + s - 1e-9;
    while (m_world->time().gameTime() < end)
        frames(1);
}

std::vector<TracedRecord> ControllerWorld::records(const std::string& kind, const std::string& fragment,
                                                   size_t from) const {
    std::vector<TracedRecord> out;
    for (size_t i = from; i < m_records.size(); ++i) {
        const TracedRecord& r = m_records[i];
        if (r.kind == kind && r.line.find(fragment) != std::string::npos) out.push_back(r);
    }
    return out;
}

int ControllerWorld::lastLevelIndex() const {
    auto levels = records("level");
    if (levels.empty()) return -1;
    return nlohmann::json::parse(levels.back().line).value("index", -1);
}
