// twofold-levels validate [--runs N] [--skill S[,S…]] [--levels A-B] [-j N] [--csv] [--plot FILE.png]
//                         [--assets DIR]
//
// Plays every level of the catalogue N times headless with the bot at each skill asked for,
// every run from its own seed, and once with no input at all (the ball rolls straight down the
// middle). The runs are spread over N worker processes (default: one per core); each plays in a
// throwaway data folder whose stores skip syncing to the disk. The table (or CSV) is the same for
// any number of workers. Prints per skill and level: wins, win rate, losses by cause (trap, fall
// over an edge, water through a gap or between rails, stuck), mean and best value, the value the
// level makes possible, the no-input run's outcome and the mean duration. Exits 1 when the curve
// breaks a rule (a level past the second won without steering, a level never won at the highest
// skill, the possible value falling by more than one step between neighbours), 2 on bad usage.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <sched.h>
#include <unistd.h>

#include "CurvePlot.h"
#include "LevelReport.h"
#include "LevelRun.h"
#include "WorkerPool.h"
#include "app/InstallLayout.h"
#include "engine/core/World.h"
#include "game/gameplay/GameplayDataTypes.h"
#include "game/gameplay/LevelTable_LevelDatas.h"

namespace {

class ProgressBar {
public:
    explicit ProgressBar(bool shown) : m_shown(shown), m_start(std::chrono::steady_clock::now()) {}
    void operator()(int done, int total) {
        if (!m_shown) return;
        const int width = 40;
        const int filled = total ? done * width / total : width;
        if (filled == m_lastFilled && done != total && done - m_lastDone < std::max(1, total / 200)) return;
        m_lastFilled = filled;
        m_lastDone = done;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        std::fprintf(stderr, "\r[%s%s] %d/%d  %.1f s", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total, seconds);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    bool m_shown;
    std::chrono::steady_clock::time_point m_start;
    int m_lastFilled = -1;
    int m_lastDone = 0;
};

/// The cores this process may run on: a container or `taskset` may allow fewer than the machine has.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("twofold-levels: checks the levels with the playing bot");
    cli.require_subcommand(1);
    CLI::App* validate = cli.add_subcommand("validate", "Play every level N times per skill and print the curve");
    int runs = 10;
    std::vector<float> skills;
    std::string levelRange;
    std::string assets = app::defaultAssetsDir().string();
    int jobs = usableCores();
    bool csv = false, quiet = false;
    std::string plot;
    validate->add_option("--runs", runs, "Runs per level and skill (default 10)")->check(CLI::PositiveNumber);
    validate->add_option("--skill", skills, "The bot's skills, 0 to 1, comma-separated (default 0.3,1)")
        ->delimiter(',')
        ->check(CLI::Range(0.0, 1.0));
    validate->add_option("--levels", levelRange, "A-B or A: the level numbers to play (default: the whole catalogue)");
    validate->add_option("-j,--jobs", jobs, "Worker processes (default: one per core it may use)")
        ->check(CLI::PositiveNumber);
    validate->add_flag("--csv", csv, "Print CSV instead of the tables");
    validate->add_option("--plot", plot, "Also draw win rate and mean value per level at each skill into FILE.png");
    validate->add_flag("-q,--quiet", quiet, "No progress bar");
    validate->add_option("--assets", assets, "Folder of the game's content (default: the one twofold uses)");
    CLI11_PARSE(cli, argc, argv);
    if (skills.empty()) skills = {0.3f, 1.0f};
    std::sort(skills.begin(), skills.end());
    skills.erase(std::unique(skills.begin(), skills.end()), skills.end());

    // The catalogue's size, read the way the game reads it.
    int count = 0;
    {
        engine::World world(engine::WorldOptions{assets});
        registerGameplayDataTypes();
        if (auto table = world.assets().load<LevelTable_LevelDatas>(LevelTable_LevelDatas::kAssetPath))
            count = table->Count();
    }
    int first = 1, last = count;
    if (!levelRange.empty()) {
        int a = 0, b = 0;
        const int n = std::sscanf(levelRange.c_str(), "%d-%d", &a, &b);
        if (n == 1) b = a;
        if (n < 1) {
            std::fprintf(stderr, "twofold-levels: --levels: expected A-B or A, got %s\n", levelRange.c_str());
            return 2;
        }
        first = a;
        last = b;
    }
    if (first < 1 || last < first || last > count) {
        std::fprintf(stderr, "twofold-levels: no levels %d-%d to play (the catalogue holds %d)\n", first, last, count);
        return 2;
    }

    // Every run, in a fixed order: per skill level by level and run by run, then the no-input runs.
    std::vector<levels::RunSpec> specs;
    for (float skill : skills) {
        for (int level = first; level <= last; ++level) {
            for (int i = 0; i < runs; ++i)
                specs.push_back({level, skill, false, static_cast<std::uint32_t>(1000 * level + i)});
        }
    }
    for (int level = first; level <= last; ++level)
        specs.push_back({level, 1.0f, true, static_cast<std::uint32_t>(1000 * level)});

    std::signal(SIGPIPE, SIG_IGN);  // a worker that died shows as a failed write, not a killed parent
    // The runs' data folders are thrown away: on a memory file system when there is one (a disk's
    // file system still waits on its journal for every file made and removed), else the temp folder.
    std::error_code shmError;
    const bool shm = std::filesystem::is_directory("/dev/shm", shmError) && ::access("/dev/shm", W_OK) == 0;
    const auto dir = (shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
                     ("twofold-levels-" + std::to_string(::getpid()));
    const std::filesystem::path assetsDir = assets;
    auto play = [&](const levels::RunSpec& s) {
        return levels::playLevel(s, assetsDir, dir / ("data-" + std::to_string(::getpid())));
    };
    ProgressBar progress(!quiet);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<levels::RunResult> results =
        levels::playAll(specs, jobs, play, [&](int done, int total) { progress(done, total); });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    const size_t perSkill = static_cast<size_t>(last - first + 1) * static_cast<size_t>(runs);
    const std::vector<levels::RunResult> noInput(
        results.begin() + static_cast<std::ptrdiff_t>(perSkill * skills.size()), results.end());
    std::vector<levels::SkillTable> tables;
    for (size_t s = 0; s < skills.size(); ++s) {
        const auto begin = results.begin() + static_cast<std::ptrdiff_t>(perSkill * s);
        tables.push_back(levels::summarise(
            skills[s], first, last, runs,
            std::vector<levels::RunResult>(begin, begin + static_cast<std::ptrdiff_t>(perSkill)), noInput));
    }
    if (csv) {
        std::fputs(levels::formatCsv(tables).c_str(), stdout);
    } else {
        for (size_t s = 0; s < tables.size(); ++s) {
            if (s > 0) std::printf("\n");
            std::fputs(levels::formatTable(tables[s]).c_str(), stdout);
        }
    }
    if (!quiet) std::fprintf(stderr, "%zu runs in %.1f s with %d worker(s)\n", specs.size(), wall, jobs);
    int code = 0;
    if (!plot.empty()) {
        std::string why;
        if (!levels::plotCurve(tables, plot, why)) {
            std::fprintf(stderr, "twofold-levels: --plot: %s\n", why.c_str());
            code = 2;
        }
    }
    const std::vector<std::string> faults = levels::curveFaults(tables);
    if (!faults.empty()) {
        std::FILE* out = csv ? stderr : stdout;
        std::fprintf(out, "\n");
        for (const std::string& f : faults)
            std::fprintf(out, "curve: %s\n", f.c_str());
        if (code == 0) code = 1;
    }
    return code;
}
