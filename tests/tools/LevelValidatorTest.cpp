// twofold-levels validate: the same table for any number of worker processes, the CSV and the
// picture, and clear refusals of bad ranges.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

namespace {

std::string assetsArg() { return std::string(" --assets ") + TWOFOLD_TEST_ASSETS; }

testing_support::ProgramResult validate(const std::string& args) {
    return testing_support::runProgram("twofold-levels", "validate -q" + assetsArg() + " " + args, false);
}

int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s)
        n += c == '\n' ? 1 : 0;
    return n;
}

}  // namespace

TEST(LevelValidator, TheTableIsTheSameForOneWorkerAndForFour) {
    // Two skills and the no-input runs: 3 levels x (2 + 2) + 3 runs, spread differently.
    const std::string args = "--levels 2-4 --runs 2 --skill 0.3,1";
    const auto one = validate(args + " -j 1");
    const auto four = validate(args + " -j 4");
    ASSERT_NE(one.exitCode, 2) << one.output;
    EXPECT_EQ(one.exitCode, four.exitCode);
    EXPECT_EQ(one.output, four.output);
    EXPECT_NE(one.output.find("bot skill 0.30, 2 run(s) per level"), std::string::npos) << one.output;
    EXPECT_NE(one.output.find("bot skill 1.00, 2 run(s) per level"), std::string::npos) << one.output;
    EXPECT_NE(one.output.find("|     4 |"), std::string::npos) << one.output;
    EXPECT_EQ(one.output.find("|     5 |"), std::string::npos) << one.output;
}

TEST(LevelValidator, CsvHasARowPerSkillAndLevelAndThePlotIsAPicture) {
    const auto png =
        std::filesystem::temp_directory_path() / ("twofold-levels-plot-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(png);
    const auto r = validate("--levels 1-2 --runs 1 --skill 0.5,1 -j 2 --csv --plot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.rfind("skill,level,runs,wins,win_rate,trap,fall,water,stuck,mean_value,best_value,possible,", 0),
              0u)
        << r.output;
    EXPECT_EQ(lineCount(r.output), 1 + 2 * 2) << r.output;
    EXPECT_NE(r.output.find("\n0.50,1,1,1,1.000,0,0,0,0,"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n1.00,2,1,1,1.000,0,0,0,0,"), std::string::npos) << r.output;

    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << "no picture at " << png;
    char head[24] = {};
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 1, 3), "PNG");
    // Width and height, big-endian, in the IHDR chunk.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 1200);
    EXPECT_EQ(be32(20), 560);
    std::filesystem::remove(png);
}

TEST(LevelValidator, RefusesLevelsOutsideTheCatalogue) {
    for (const char* range : {"0-3", "5-2", "1-100000", "x"}) {
        const auto r =
            testing_support::runProgram("twofold-levels", "validate -q --levels " + std::string(range) + assetsArg());
        EXPECT_EQ(r.exitCode, 2) << range << ": " << r.output;
        EXPECT_NE(r.output.find("twofold-levels:"), std::string::npos) << range << ": " << r.output;
    }
}
