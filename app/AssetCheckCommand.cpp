/*
 * Runs the content check inside a headless game whose player data lives in a throwaway folder,
 * then prints the problems found and a count. The caller's options are copied and adjusted, so
 * they stay unchanged.
 */
#include "app/AssetCheckCommand.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "app/Runtime.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Tries up to 100 random names. create_directory returns false for a folder that already exists,
// so only one made by this call is accepted; an empty path means failure.
std::filesystem::path freshTemporaryFolder() {
    std::random_device device;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path folder = base / ("twofold-check-" + std::to_string(device()));
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) return folder;
    }
    return {};
}

}  // namespace

int runAssetCheck(const AppOptions& options, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::is_directory(options.assetsDir)) {
        err << "twofold: --check-assets: no assets folder " << options.assetsDir.string() << "\n";
        return 2;
    }
    std::filesystem::path data = freshTemporaryFolder();
    if (data.empty()) {
        err << "twofold: --check-assets: cannot make a temporary data folder\n";
        return 2;
    }
    AppOptions run = options;
    run.headless = true;
    run.dataDir = data;
    run.traceFile.clear();
    run.scriptFile.clear();
    run.recordFile.clear();
    run.replayFile.clear();
    run.autoplay = false;
    run.scene.clear();  // the check loads every scene itself
    // A seed given by the caller is kept; otherwise it is 1, so that repeated checks draw the same
    // random numbers.
    run.seed = run.seed.value_or(1);

    // The problems are the output; the echo of the same lines would only repeat them.
    engine::Log::setEcho(false);
    size_t files = 0;
    std::vector<engine::ContentProblem> problems;
    {
        // The inner block destroys the check and then the runtime before their data folder is
        // removed; the results are declared outside it to outlive both.
        Runtime runtime(run);
        engine::ContentCheck check(runtime.world());
        files = check.files().size();
        problems = check.run();
    }
    std::error_code ec;
    // The error_code form does not throw, so a failed clean-up leaves the check's result as it is.
    std::filesystem::remove_all(data, ec);

    for (const engine::ContentProblem& p : problems)
        out << p.file << ": " << p.message << "\n";
    out << "checked " << files << " files under " << options.assetsDir.string() << ": " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace app
