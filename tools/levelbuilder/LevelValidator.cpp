// twofold-levels validate [--runs N] [--skill S] [--levels A-B] [--assets DIR]
//
// Plays every level of the catalogue N times headless with the bot, each run with its own seed,
// and prints a table: level, wins, win rate, mean and best final value, mean duration (game
// seconds from the level's start to its end). A progress bar runs on stderr meanwhile. Exits 1 when
// a level was never won.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/InstallLayout.h"
#include "app/Runtime.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/GameplayDataTypes.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelTable_LevelDatas.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/profile/Game.h"

namespace {

struct RunResult {
    bool won = false;
    int value = 0;         // the ball's value when the run ended
    double seconds = 0.0;  // game time from the level's start to its end
};

// One run of level `level`: until it is won, lost, or 300 game seconds pass.
RunResult playOnce(int level, std::uint32_t seed, float skill, const std::filesystem::path& dataDir,
                   const std::filesystem::path& assetsDir) {
    std::filesystem::remove_all(dataDir);
    app::AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.botSkill = skill;
    o.seed = seed;
    o.dataDir = dataDir;
    o.assetsDir = assetsDir;
    app::Runtime runtime(o);
    GGame::Game::User().SetLevelNum(level);
    RunResult r;
    double start = -1.0;
    while (!runtime.exitRequested()) {
        runtime.runFrame();
        GamePlay* play = GamePlay::Instance();
        if (!play) continue;
        const double now = runtime.world().time().gameTime();
        if (start < 0.0 && play->IsGameState() && play->IsStageReady) start = now;
        if (start >= 0.0 && play->gameState == GameState::Result) {
            PlayerBall* ball = play->Level && play->Level->Player ? play->Level->Player->PlayerBall.get() : nullptr;
            r.won = ball && ball->IsEnterHole;
            r.value = ball ? ball->Num : 0;
            r.seconds = now - start;
            break;
        }
        if (start >= 0.0 && now - start > 300.0) {
            r.seconds = now - start;
            break;
        }
    }
    std::filesystem::remove_all(dataDir);
    return r;
}

void progress(int done, int total) {
    const int width = 40;
    const int filled = total ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("twofold-levels: checks the levels with the playing bot");
    cli.require_subcommand(1);
    CLI::App* validate = cli.add_subcommand("validate", "Play every level N times and print a table");
    int runs = 10;
    float skill = 1.0f;
    std::string levels;
    std::string assets = app::defaultAssetsDir().string();
    validate->add_option("--runs", runs, "Runs per level (default 10)")->check(CLI::PositiveNumber);
    validate->add_option("--skill", skill, "The bot's skill, 0 to 1 (default 1)")->check(CLI::Range(0.0, 1.0));
    validate->add_option("--levels", levels, "A-B: the level numbers to play (default: the whole catalogue)");
    validate->add_option("--assets", assets, "Folder of the game's content (default: the one twofold uses)");
    CLI11_PARSE(cli, argc, argv);

    // The catalogue's size, read the way the game reads it.
    int count = 0;
    {
        engine::World world(engine::WorldOptions{assets});
        registerGameplayDataTypes();
        if (auto table = world.assets().load<LevelTable_LevelDatas>(LevelTable_LevelDatas::kAssetPath))
            count = table->Count();
    }
    int first = 1, last = count;
    if (!levels.empty() && std::sscanf(levels.c_str(), "%d-%d", &first, &last) != 2) {
        std::fprintf(stderr, "twofold-levels: --levels: expected A-B, got %s\n", levels.c_str());
        return 2;
    }
    if (first < 1 || last < first) {
        std::fprintf(stderr, "twofold-levels: no levels to play (catalogue of %d)\n", count);
        return 2;
    }

    const auto dir = std::filesystem::temp_directory_path() / ("twofold-levels-" + std::to_string(::getpid()));
    const int total = (last - first + 1) * runs;
    int done = 0, unwon = 0;
    std::vector<std::string> rows;
    progress(0, total);
    for (int level = first; level <= last; ++level) {
        int wins = 0, best = 0;
        double valueSum = 0.0, secondsSum = 0.0;
        for (int i = 0; i < runs; ++i) {
            RunResult r = playOnce(level, static_cast<std::uint32_t>(1000 * level + i), skill, dir / "data", assets);
            wins += r.won ? 1 : 0;
            best = std::max(best, r.value);
            valueSum += r.value;
            secondsSum += r.seconds;
            progress(++done, total);
        }
        if (wins == 0) ++unwon;
        char row[160];
        std::snprintf(row, sizeof row, "| %5d | %4d | %7.0f %% | %10.1f | %10d | %10.1f |", level, wins,
                      100.0 * wins / runs, valueSum / runs, best, secondsSum / runs);
        rows.emplace_back(row);
    }
    std::printf("runs per level: %d, bot skill: %.2f\n\n", runs, static_cast<double>(skill));
    std::printf("| level | wins | win rate  | mean value | best value | mean dur s |\n");
    std::printf("|------:|-----:|----------:|-----------:|-----------:|-----------:|\n");
    for (const std::string& row : rows)
        std::printf("%s\n", row.c_str());
    std::filesystem::remove_all(dir);
    if (unwon > 0) {
        std::printf("\n%d level(s) never won\n", unwon);
        return 1;
    }
    return 0;
}
