#include "app/Runtime.h"

#include <chrono>
#include <system_error>

#include "app/ScenarioRunner.h"
#include "app/TypeRegistration.h"
#include "app/Version.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"

namespace app {
namespace {

Runtime* s_current = nullptr;
std::atomic<bool> s_signalStop{false};

std::uint32_t clockSeed() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

}  // namespace

Runtime::Runtime(AppOptions options, std::optional<ScenarioScript> script) : m_options(std::move(options)) {
    s_current = this;
    registerAllTypes();

    if (!m_options.traceFile.empty()) engine::Trace::open(m_options.traceFile.string());

    std::error_code ec;
    std::filesystem::create_directories(m_options.dataDir, ec);
    if (ec) engine::Log::error("cannot create the data folder " + m_options.dataDir.string() + ": " + ec.message());

    if (m_options.headless) {
        m_clock = std::make_unique<engine::FixedClock>(m_options.frameTime);
    } else {
        m_clock = std::make_unique<engine::RealClock>();
    }
    engine::WorldOptions worldOptions;
    worldOptions.assetRoot = m_options.assetsDir;
    worldOptions.seed = m_options.seed ? *m_options.seed : clockSeed();
    m_world = std::make_unique<engine::World>(worldOptions);

    engine::Log::info(std::string("twofold ") + kVersion + (m_options.headless ? " headless" : " window") + ", seed " +
                      std::to_string(worldOptions.seed));
    if (!m_world->scenes().load(m_options.scene)) engine::Log::error("the run goes on without a first scene");
    if (script) {
        m_scenario = std::make_unique<ScenarioRunner>(*m_world, std::move(*script), nullptr,
                                                      [this](int code) { requestExit(code); });
        m_world->addSystem(m_scenario.get());
    }
}

Runtime::~Runtime() {
    if (m_scenario) m_world->removeSystem(m_scenario.get());
    m_scenario.reset();
    m_world.reset();
    engine::Trace::close();
    if (s_current == this) s_current = nullptr;
}

Runtime* Runtime::current() { return s_current; }

void Runtime::requestExit(int code) {
    if (!m_exitCode) m_exitCode = code;
}

void Runtime::requestStopFromSignal() { s_signalStop = true; }

void Runtime::runFrame() { m_world->runFrame(m_clock->nextFrameSeconds()); }

int Runtime::run() {
    for (;;) {
        if (m_options.frames && m_world->time().frameCount() >= *m_options.frames) break;
        if (s_signalStop) break;
        runFrame();
        if (m_exitCode) break;
    }
    engine::Log::info("stopped after " + std::to_string(m_world->time().frameCount()) + " frames");
    return m_exitCode.value_or(0);
}

}  // namespace app
