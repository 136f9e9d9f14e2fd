#pragma once
// A running world with a preference store, the analytics service and the social SDK installed,
// and the analytics records of the trace collected (without their frame and time stamps).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/SystemRegistration.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameStatics.h"
#include "game/analytics/GAWrapper.h"
#include "game/profile/Game.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSystem.h"
#include "services/social/SocialSdk.h"
#include "services/social/SocialSystem.h"

class TraceLines {
public:
    explicit TraceLines(std::string kind = "analytics") : m_kind(std::move(kind)) {
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() != m_kind) return;
            const std::string& f = r.fields();
            lines.push_back(f.rfind(',', 0) == 0 ? f.substr(1) : f);
        });
    }
    ~TraceLines() { engine::Trace::setListener({}); }
    std::vector<std::string> lines;

private:
    std::string m_kind;
};

/// One run: the world, the analytics service and the social SDK with their frame systems, in
/// construction order. The objects go first, while the services their last hooks use are there.
struct AnalyticsRun {
    AnalyticsRun(const engine::WorldOptions& options, services::AnalyticsServiceOptions serviceOptions)
        : host(options), service(std::move(serviceOptions)) {
        services::AnalyticsService::setInstance(&service);
        services::SocialSdk::setInstance(&social);
    }
    ~AnalyticsRun() { host.shutdownObjects(); }

    GGame::GameStaticsScope statics;
    engine::Host host;
    services::AnalyticsService service;
    services::AnalyticsSystem system{service};
    engine::SystemRegistration systemRegistration{host.world(), system};
    services::SocialSdk social;
    services::SocialSystem socialSystem{social};
    engine::SystemRegistration socialRegistration{host.world(), socialSystem};
};

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    /// A fresh world; `seed` given makes the A/B draw take it.
    void start(std::optional<std::uint32_t> seed = std::nullopt) {
        engine::WorldOptions o;
        // One folder per process: ctest runs this fixture's tests side by side.
        o.assetRoot =
            std::filesystem::temp_directory_path() / ("twofold-analytics-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(o.assetRoot / "Scene");
        std::ofstream(o.assetRoot / "Scene" / "Empty.json") << R"({"objects": [{"name": "Empty"}]})";
        if (seed) {
            o.seed = *seed;
            o.seedGiven = true;
        }
        // The store outlives the runs: a restart finds the values the last run left.
        if (!prefs) prefs = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(prefs.get());
        services::AnalyticsServiceOptions so;
        so.remoteFile = remoteFile;
        run = std::make_unique<AnalyticsRun>(o, so);
        world = &run->host.world();
        service = &run->service;
        social = &run->social;
    }
    void stop() {
        world = nullptr;
        service = nullptr;
        social = nullptr;
        run.reset();
        engine::PreferenceStore::setInstance(nullptr);
    }
    /// The analytics object on a new scene object (its start-up runs now).
    GAWrapper& makeWrapper() { return *world->createObject("GAWrapper")->addComponent<GAWrapper>(); }
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            world->runFrame(seconds);
    }

    std::filesystem::path remoteFile;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<AnalyticsRun> run;
    // The running run's parts (null between stop and start).
    engine::World* world = nullptr;
    services::AnalyticsService* service = nullptr;
    services::SocialSdk* social = nullptr;
    TraceLines trace;
};
