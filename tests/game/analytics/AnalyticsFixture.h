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
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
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

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    /// A fresh world; `seed` given makes the A/B draw take it.
    void start(std::optional<std::uint32_t> seed = std::nullopt) {
        GGame::Game::Reset();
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
        world = std::make_unique<engine::World>(o);
        if (!prefs) prefs = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(prefs.get());
        services::AnalyticsServiceOptions so;
        so.remoteFile = remoteFile;
        service = std::make_unique<services::AnalyticsService>(so);
        services::AnalyticsService::setInstance(service.get());
        system = std::make_unique<services::AnalyticsSystem>(*service);
        world->addSystem(system.get());
        social = std::make_unique<services::SocialSdk>();
        services::SocialSdk::setInstance(social.get());
        socialSystem = std::make_unique<services::SocialSystem>(*social);
        world->addSystem(socialSystem.get());
    }
    void stop() {
        world.reset();
        system.reset();
        socialSystem.reset();
        service.reset();
        social.reset();
        engine::PreferenceStore::setInstance(nullptr);
        GGame::Game::Reset();
    }
    /// The analytics object on a new scene object (its start-up runs now).
    GAWrapper& makeWrapper() { return *world->createObject("GAWrapper")->addComponent<GAWrapper>(); }
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            world->runFrame(seconds);
    }

    std::filesystem::path remoteFile;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<services::AnalyticsService> service;
    std::unique_ptr<services::AnalyticsSystem> system;
    std::unique_ptr<services::SocialSdk> social;
    std::unique_ptr<services::SocialSystem> socialSystem;
    TraceLines trace;
};
