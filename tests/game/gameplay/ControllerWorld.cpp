/*
 * Boots the engine's host over the test assets and steps it for the tests. The constructor sets a
 * trace listener before the host exists, so start-up records land in m_records too; records() and
 * lastLevelIndex() search that list afterwards. seconds() and tap() both advance the world through
 * frames(), in steps of 1/60 s.
 */
#include "tests/game/gameplay/ControllerWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/TypeRegistration.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/GamePlay.h"

namespace {
// Numbers the worlds of one process, so that two of them never share a store folder; the process
// id keeps parallel runs apart.
int s_worlds = 0;
}

ControllerWorld::ControllerWorld(int levelNum, std::uint32_t seed) {
    app::registerAllTypes();
    m_dir.path = std::filesystem::temp_directory_path() /
                 ("twofold-controller-" + std::to_string(::getpid()) + "-" + std::to_string(++s_worlds));
    std::filesystem::remove_all(m_dir.path);
    std::filesystem::create_directories(m_dir.path);
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::open(m_dir.path);
    // Must be written before the store is moved into the host below; after that, store is empty.
    store->setInt("LevelNum", levelNum);

    engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string& line) {
        auto j = nlohmann::json::parse(line);
        m_records.push_back({j.value("frame", std::int64_t{0}), j.value("t", 0.0), r.kind(), line});
    });
    engine::WorldOptions options;
    options.assetRoot = TWOFOLD_TEST_ASSETS;
    options.seed = seed;
    options.seedGiven = true;
    m_host = std::make_unique<engine::Host>(options, std::move(store));
    m_host->addAudio(std::make_unique<engine::NullAudioOutput>());
    m_host->addPhysics();
    m_host->addTweens();
    m_host->addInput(false);
    world().scenes().load("Main");
    frames(1);     // the controller's first frame: reset and Gaming
    seconds(0.4);  // the level is loaded and ready
}

ControllerWorld::~ControllerWorld() = default;

ControllerWorld::TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Runs after the host is gone but before m_records is, as members die in reverse order. The
// listener holds this, so it may not outlive the object.
ControllerWorld::TraceListening::~TraceListening() { engine::Trace::setListener({}); }

GamePlay& ControllerWorld::play() { return *GamePlay::Instance(); }

void ControllerWorld::tap(engine::UiSystem& ui, const std::string& path) {
    std::string why;
    std::optional<glm::vec2> at = ui.findTappable(path, why);
    // A failed ASSERT leaves only tap(); the calling test goes on.
    ASSERT_TRUE(at) << why;
    engine::Input& input = *world().findSystem<engine::Input>();
    engine::Input::FingerEvent e;
    e.id = 0;
    e.position = *at;
    e.isMouse = true;
    e.kind = engine::Input::FingerEvent::Kind::Press;
    input.feed(e);
    frames(1);
    e.kind = engine::Input::FingerEvent::Kind::Release;
    input.feed(e);
    frames(1);
}

void ControllerWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        world().runFrame(1.0 / 60.0);
}

void ControllerWorld::seconds(double s) {
    // The small allowance absorbs rounding in the summed frame times: 0.4 s is 24 frames, and a
    // sum a hair too low would otherwise cost a 25th.
    double end = world().time().gameTime() + s - 1e-9;
    while (world().time().gameTime() < end)
        frames(1);
}

std::vector<TracedRecord> ControllerWorld::records(const std::string& kind, const std::string& fragment,
                                                   size_t from) const {
    std::vector<TracedRecord> out;
    for (size_t i = from; i < m_records.size(); ++i) {
        const TracedRecord& r = m_records[i];
        // An empty fragment is found in every line, so by default only the kind filters.
        if (r.kind == kind && r.line.find(fragment) != std::string::npos) out.push_back(r);
    }
    return out;
}

int ControllerWorld::lastLevelIndex() const {
    auto levels = records("level");
    // Gives -1 without a level record, and also when the record has no index.
    if (levels.empty()) return -1;
    return nlohmann::json::parse(levels.back().line).value("index", -1);
}
