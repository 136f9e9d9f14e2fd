#pragma once
// A running World for tests: steps frames at a fixed frame time and gives the asset folder of
// the test (a temporary directory the test can write templates into). The world lives in an
// engine::Host, through which a test adds the systems it needs (physics, tweens, input, …); they
// go in the Host's order, after the objects, when the context goes.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/host/Host.h"

namespace testing_support {

class SceneTestContext {
public:
    /// A world whose asset root is a fresh temporary folder.
    explicit SceneTestContext(double frameSeconds = 1.0 / 60.0, std::uint32_t seed = 1);
    /// A world over an existing asset root (the repository's assets/, say).
    SceneTestContext(const std::filesystem::path& assetRoot, double frameSeconds);
    ~SceneTestContext();

    engine::World& world() { return m_host->world(); }
    /// The owner of the world and of the systems the test adds.
    engine::Host& host() { return *m_host; }
    const std::filesystem::path& assetRoot() const { return m_assetRoot.path; }

    /// Runs n frames of the fixed frame time.
    void frames(int n = 1);
    /// Runs frames until `seconds` of real time have passed.
    void seconds(double seconds);
    /// Writes `text` to <asset root>/<path> (folders made as needed).
    void writeAsset(std::string_view path, std::string_view text) const;

private:
    /// The asset root; a temporary one is removed once the Host (and what reads it) is gone.
    struct AssetFolder {
        std::filesystem::path path;
        bool owned = false;
        ~AssetFolder();
    };

    AssetFolder m_assetRoot;
    double m_frameSeconds;
    std::unique_ptr<engine::Host> m_host;
};

}  // namespace testing_support
