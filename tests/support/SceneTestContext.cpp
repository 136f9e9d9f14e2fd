#include "tests/support/SceneTestContext.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

namespace testing_support {
namespace fs = std::filesystem;

namespace {
fs::path freshTempDir() {
    static std::atomic<int> counter{0};
    fs::path p =
        fs::temp_directory_path() / ("twofold-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}
}  // namespace

SceneTestContext::SceneTestContext(double frameSeconds, std::uint32_t seed)
    : m_assetRoot(freshTempDir()), m_ownsRoot(true), m_frameSeconds(frameSeconds) {
    engine::WorldOptions options;
    options.assetRoot = m_assetRoot;
    options.seed = seed;
    m_world = std::make_unique<engine::World>(options);
}

SceneTestContext::SceneTestContext(const fs::path& assetRoot, double frameSeconds)
    : m_assetRoot(assetRoot), m_frameSeconds(frameSeconds) {
    engine::WorldOptions options;
    options.assetRoot = m_assetRoot;
    m_world = std::make_unique<engine::World>(options);
}

SceneTestContext::~SceneTestContext() {
    m_world.reset();
    if (m_ownsRoot) {
        std::error_code ec;
        fs::remove_all(m_assetRoot, ec);
    }
}

void SceneTestContext::frames(int n) {
    for (int i = 0; i < n; ++i)
        m_world->runFrame(m_frameSeconds);
}

void SceneTestContext::seconds(double s) {
    double end = m_world->time().realTime() + s - 1e-9;
    while (m_world->time().realTime() < end)
        m_world->runFrame(m_frameSeconds);
}

void SceneTestContext::writeAsset(std::string_view path, std::string_view text) const {
    fs::path file = m_assetRoot / fs::path(std::string(path));
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace testing_support
