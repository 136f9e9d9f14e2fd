#include "app/InstallLayout.h"

#include <system_error>

namespace app {
namespace {

// Both paths compare by their canonical form where they exist (a build tree reached through a
// symbolic link is still the build tree).
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

}  // namespace

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path defaultAssetsDir(const std::filesystem::path& executable) {
    // TWOFOLD_INSTALL_ASSETS is relative to the install tree's bin/ (../share/twofold/assets).
    const std::filesystem::path binDir = executable.parent_path();
    std::filesystem::path installed = (binDir / TWOFOLD_INSTALL_ASSETS).lexically_normal();
    std::error_code ec;
    if (!executable.empty() && std::filesystem::is_directory(installed, ec)) return installed;
    // A program in the build tree (the game, the tools, the tests) reads the repository's content.
    if (executable.empty() || sameFolder(binDir, TWOFOLD_BUILD_BIN_DIR)) return TWOFOLD_SOURCE_ASSETS;
    return installed;
}

std::filesystem::path defaultAssetsDir() { return defaultAssetsDir(executablePath()); }

}  // namespace app
