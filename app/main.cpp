// The twofold program: the game in a window, or headless for tests, bots and benchmarks.

#include <csignal>
#include <iostream>

#include "app/AnalyticsReport.h"
#include "app/AnalyticsUploadCommand.h"
#include "app/AssetCheckCommand.h"
#include "app/CommandLine.h"
#include "app/InputReplayer.h"
#include "app/PrefsCommand.h"
#include "app/Runtime.h"
#include "app/ScenarioScript.h"
#include "app/StartChecks.h"

namespace {
// Only passes the request on. The frame in progress completes and run() returns normally, so the
// runtime's destructor still runs after Ctrl+C.
void onSignal(int) { app::Runtime::requestStopFromSignal(); }
}  // namespace

// One-shot commands return first, before any start file is checked or a Runtime exists; only a
// real run gets to the end.
int main(int argc, char** argv) {
    app::ParseResult parsed = app::parseCommandLine(argc, argv, std::cout, std::cerr);
    // The parse result holds either an exit code, meaning there is nothing to run, or the options.
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    app::AppOptions& options = std::get<app::AppOptions>(parsed);

    if (options.command == "prefs") {
#ifdef TWOFOLD_HAS_PREFS_COMMAND
        return app::runPrefsCommand(options.commandArgs, options.dataDir, std::cout, std::cerr);
#else
        std::cerr << "twofold: prefs: this build has no preference store\n";
        return 2;
#endif
    }

    if (options.checkAssets) return app::runAssetCheck(options, std::cout, std::cerr);

    // Must come before the general analytics branch, which would otherwise take "upload" as well.
    // The empty test guards the [0].
    if (options.command == "analytics" && !options.commandArgs.empty() && options.commandArgs[0] == "upload") {
        return app::runAnalyticsUpload(options.dataDir, options.analyticsUrl, std::cout, std::cerr);
    }
    if (options.command == "analytics") {
        return app::runAnalyticsCommand(options.commandArgs, options.dataDir, std::cout, std::cerr);
    }

    if (std::optional<int> bad = app::checkStartFiles(options, std::cerr)) return *bad;

    std::optional<app::ScenarioScript> script;
    if (!options.scriptFile.empty()) {
        auto loaded = app::loadScenario(options.scriptFile);
        if (const std::string* why = std::get_if<std::string>(&loaded)) {
            std::cerr << "twofold: --script " << options.scriptFile.string() << ": " << *why << "\n";
            return 2;
        }
        script = std::move(std::get<app::ScenarioScript>(loaded));
    }
    std::optional<app::InputRecording> recording;
    if (!options.replayFile.empty()) {
        auto loaded = app::loadRecording(options.replayFile);
        if (const std::string* why = std::get_if<std::string>(&loaded)) {
            std::cerr << "twofold: --replay " << options.replayFile.string() << ": " << *why << "\n";
            return 2;
        }
        recording = std::move(std::get<app::InputRecording>(loaded));
    }
    // Installed only now, so during the commands and file loading above these signals keep the
    // handling they had at program start.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Options, script and recording are moved in here, so nothing below may read them.
    app::Runtime runtime(std::move(options), std::move(script), std::move(recording));
    return runtime.run();
}
