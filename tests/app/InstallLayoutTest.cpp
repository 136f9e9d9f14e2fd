// Where the program looks for its content when no --assets is given.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/InstallLayout.h"

namespace {

namespace fs = std::filesystem;

// Pins the assets folder chosen for a given program path. A program in a bin folder leads to
// share/twofold/assets beside that bin, even under bare, where no such folder exists, while the
// build tree and an empty path lead to TWOFOLD_TEST_ASSETS.
TEST(InstallLayout, TheContentIsFoundFromTheProgramsOwnFile) {
    const fs::path root = fs::temp_directory_path() / ("twofold-install-layout-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/twofold/assets");
    fs::create_directories(root / "bare/bin");
    struct Case {
        const char* what;
        fs::path executable;
        fs::path expected;
    };
    const Case cases[] = {
        {"an install tree", root / "prefix/bin/twofold", root / "prefix/share/twofold/assets"},
        {"an install tree without content", root / "bare/bin/twofold", root / "bare/share/twofold/assets"},
        {"the build tree", fs::path(TWOFOLD_TEST_BIN_DIR) / "twofold", fs::path(TWOFOLD_TEST_ASSETS)},
        {"an unknown program file", fs::path(), fs::path(TWOFOLD_TEST_ASSETS)},
    };
    // Both sides are normalized as text, so a result spelled bin/../share equals share; the disk
    // is not consulted, which lets the absent bare/share path be compared too.
    for (const Case& c : cases)
        EXPECT_EQ(app::defaultAssetsDir(c.executable).lexically_normal(), c.expected.lexically_normal()) << c.what;
    // The running test program lives in the build tree.
    EXPECT_EQ(app::defaultAssetsDir().lexically_normal(), fs::path(TWOFOLD_TEST_ASSETS).lexically_normal());
    fs::remove_all(root);
}

}  // namespace
