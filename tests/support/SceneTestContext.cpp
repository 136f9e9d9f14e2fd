/*
 * Builds a Host over either a fresh temporary folder or a given one, and steps its world by a
 * fixed frame time. A flag set by the constructor decides whether the folder is deleted at the
 * end. Assets written by a test land under the same root the Host was given.
 */
#include "tests/support/SceneTestContext.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

namespace testing_support {
namespace fs = std::filesystem;

namespace {
fs::path freshTempDir() {
    static std::atomic<int> counter{0};
    // The process id separates parallel test programs, and the counter separates contexts within
    // one.
    fs::path p =
        fs::temp_directory_path() / ("twofold-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left files here.
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}
}  // namespace

SceneTestContext::SceneTestContext(double frameSeconds, std::uint32_t seed)
    : m_assetRoot{freshTempDir(), true}, m_frameSeconds(frameSeconds) {
    engine::WorldOptions options;
    options.assetRoot = m_assetRoot.path;
    options.seed = seed;
    m_host = std::make_unique<engine::Host>(options);
}

SceneTestContext::SceneTestContext(const fs::path& assetRoot, double frameSeconds)
    : m_assetRoot{assetRoot, false}, m_frameSeconds(frameSeconds) {
    engine::WorldOptions options;
    options.assetRoot = m_assetRoot.path;
    m_host = std::make_unique<engine::Host>(options);
}

SceneTestContext::~SceneTestContext() = default;

SceneTestContext::AssetFolder::~AssetFolder() {
    if (owned) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
}

void SceneTestContext::frames(int n) {
    for (int i = 0; i < n; ++i)
        world().runFrame(m_frameSeconds);
}

void SceneTestContext::seconds(double s) {
    // The small slack absorbs rounding: 60 frames of 1/60 s may sum to just under 1, which would
    // otherwise cost a 61st frame.
    double end = world().time().realTime() + s - 1e-9;
    while (world().time().realTime() < end)
        world().runFrame(m_frameSeconds);
}

void SceneTestContext::writeAsset(std::string_view path, std::string_view text) const {
    fs::path file = m_assetRoot.path / fs::path(std::string(path));
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace testing_support
