// `twofold --check-assets`: the shipped content resolves completely, and a name in a copied asset
// folder that resolves to nothing fails the check with the file and the name in its output.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

using testing_support::readFile;
using testing_support::runTwofold;

namespace {

namespace fs = std::filesystem;

/// A copy of the shipped assets in a fresh folder.
fs::path copiedAssets(const std::string& name) {
    // The process id keeps two suites that run at once (two checkouts) out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("twofold-assetcheck-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(TWOFOLD_SOURCE_ASSETS, dir, fs::copy_options::recursive);
    return dir;
}

/// Replaces the first `from` in the file by `to`; fails the test when the text is not there.
void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    FILE* f = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string checkArgs(const fs::path& assets) { return "--check-assets --assets " + assets.string(); }

}  // namespace

TEST(AssetCheck, TheShippedContentResolves) {
    auto r = runTwofold(std::string("--check-assets --assets ") + TWOFOLD_SOURCE_ASSETS);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(": 0 problems"), std::string::npos) << r.output;
}

TEST(AssetCheck, ARenamedButtonOperationFailsNamingTheFile) {
    // The reset button of the run screen calls the controller's RestartRun: renamed, the button
    // would be dead in the game while everything else still ran.
    fs::path assets = copiedAssets("rename");
    edit(assets / "Scene/Main.json", "\"operation\": \"RestartRun\"", "\"operation\": \"RestartTheRun\"");
    auto r = runTwofold(checkArgs(assets));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Scene/Main: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("no operation RestartTheRun on GamePlay"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(": 1 problem\n"), std::string::npos) << r.output;
}

TEST(AssetCheck, EveryKindOfUnresolvedNameIsReportedWithItsFile) {
    // Each edit breaks one name in a different file, so that none hides another.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* reported;  // must follow "<asset path>: " on some line
    };
    const Case cases[] = {
        {"Screens/LevelItem", "\"operation\": \"OnClick\"", "\"operation\": \"OnTap\"",
         "no operation OnTap on LevelItem"},
        {"Scene/Main", "\"ExtraLevels\": 6", "\"ExtraLevel\": 6", "unknown field ExtraLevel"},
        {"Scene/Main", "\"template\": \"Screens/LevelItem\"", "\"template\": \"Screens/LevelCell\"",
         "no template Screens/LevelCell"},
        {"Level/Level_1", "\"template\": \"Ball/Ball_2\"", "\"template\": \"Ball/Ball_3\"", "Ball/Ball_3"},
        {"Level/Level_2", "\"ref\": \"pb\"", "\"ref\": \"pbx\"", "no object with id pbx"},
        {"Level/Level_3", "\"asset\": \"Material/Road\"", "\"asset\": \"Material/Rood\"", "Material/Rood"},
        {"Screens/PausedScreen", "\"type\": \"PausedScreen\"", "\"type\": \"PauseScreen\"",
         "unknown component type \"PauseScreen\""},
        {"Screens/SettingScreen", "\"UI/Icons/sound_off\"", "\"UI/Icons/sound_of\"", "no sprite UI/Icons/sound_of"},
        {"Table/LevelTable_LevelDatas_a", "\"Name\": \"Level_2\"", "\"Name\": \"Level_02\"",
         "names the missing template Level/Level_02"},
    };
    fs::path assets = copiedAssets("kinds");
    for (const Case& c : cases)
        edit(assets / (std::string(c.file) + ".json"), c.from, c.to);
    auto r = runTwofold(checkArgs(assets));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (const Case& c : cases) {
        bool found = false;
        std::string prefix = std::string(c.file) + ": ";
        size_t line = 0;
        while (!found && line < r.output.size()) {
            size_t end = r.output.find('\n', line);
            if (end == std::string::npos) end = r.output.size();
            std::string text = r.output.substr(line, end - line);
            found = text.starts_with(prefix) && text.find(c.reported) != std::string::npos;
            line = end + 1;
        }
        EXPECT_TRUE(found) << c.file << " should report " << c.reported << "\n" << r.output;
    }
}
