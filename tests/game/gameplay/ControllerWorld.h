#pragma once
// The real main scene in a running world, as the program has it after the splash: the game
// controller, the screen manager and its screens, over a fresh preference store with a chosen
// level number. Records every trace line so that tests can look at what happened when.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "game/GameStatics.h"

class GamePlay;

struct TracedRecord {
    std::int64_t frame;
    double t;
    std::string kind;
    std::string line;  // the whole JSON line
};

namespace engine {
class UiSystem;
}  // namespace engine

class ControllerWorld {
public:
    /// Main loaded with the profile's level number `levelNum`; runs until the first level is ready.
    explicit ControllerWorld(int levelNum = 1, std::uint32_t seed = 7);
    ~ControllerWorld();

    engine::World& world() { return m_host->world(); }
    /// The player's data folder (prefs.sqlite in it).
    const std::filesystem::path& dataDir() const { return m_dir.path; }
    /// The owner of the world and its systems: a test adds what the fixture lacks (the device,
    /// the interface) through it.
    engine::Host& host() { return *m_host; }
    GamePlay& play();
    /// Runs n frames of 1/60 s.
    void frames(int n = 1);
    /// Runs frames until `seconds` of game time have passed.
    void seconds(double seconds);
    /// A finger taps the control at `path` of `ui` as a player would: down one frame, up the next.
    void tap(engine::UiSystem& ui, const std::string& path);

    /// Records of a kind whose line contains `fragment`, from index `from` on.
    std::vector<TracedRecord> records(const std::string& kind, const std::string& fragment = "", size_t from = 0) const;
    size_t recordCount() const { return m_records.size(); }
    /// The "index" of the last level record.
    int lastLevelIndex() const;

private:
    /// Removes the store's folder once everything else is gone.
    struct TempDir {
        std::filesystem::path path;
        ~TempDir();
    };
    /// Stops recording the trace when the run is over.
    struct TraceListening {
        ~TraceListening();
    };

    // In construction order; the Host goes first, with its objects' last hooks.
    std::vector<TracedRecord> m_records;
    TempDir m_dir;
    GGame::GameStaticsScope m_statics;
    TraceListening m_listening;
    std::unique_ptr<engine::Host> m_host;
};
