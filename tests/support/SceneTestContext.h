#pragma once
// A running World for tests: steps frames at a fixed frame time and gives the asset folder of
// the test (a temporary directory the test can write templates into).

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace testing_support {

class SceneTestContext {
public:
    /// A world whose asset root is a fresh temporary folder.
    explicit SceneTestContext(double frameSeconds = 1.0 / 60.0, std::uint32_t seed = 1);
    /// A world over an existing asset root (the repository's assets/, say).
    SceneTestContext(const std::filesystem::path& assetRoot, double frameSeconds);
    ~SceneTestContext();

    engine::World& world() { return *m_world; }
    const std::filesystem::path& assetRoot() const { return m_assetRoot; }

    /// Runs n frames of the fixed frame time.
    void frames(int n = 1);
    /// Runs frames until `seconds` of real time have passed.
    void seconds(double seconds);
    /// Writes `text` to <asset root>/<path> (folders made as needed).
    void writeAsset(std::string_view path, std::string_view text) const;

private:
    std::filesystem::path m_assetRoot;
    bool m_ownsRoot = false;
    double m_frameSeconds;
    std::unique_ptr<engine::World> m_world;
};

}  // namespace testing_support
