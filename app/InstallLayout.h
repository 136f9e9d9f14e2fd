#pragma once
// Where the installed program's parts are, found from the program's own file, so that an installed
// twofold runs from any folder and a moved install tree still finds its content.

#include <filesystem>

namespace app {

/// The running program's own file (/proc/self/exe); empty when the system does not say.
std::filesystem::path executablePath();

/// The content folder a program at `executable` uses when no --assets is given: the install
/// tree's share/twofold/assets beside its bin/ when that exists, else the repository's assets/
/// for a program that runs from the build tree it was built in. Anything else gets the install
/// tree's path, which does not exist, so that the run's error line names where it looked.
std::filesystem::path defaultAssetsDir(const std::filesystem::path& executable);

/// The same for the running program.
std::filesystem::path defaultAssetsDir();

}  // namespace app
