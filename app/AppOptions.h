#pragma once
// Everything the command line decides about one run of the program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceOptions.h"

namespace app {

struct AppOptions {
    // How to run
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames, exit 0
    double frameTime = 1.0 / 60.0;       // seconds per frame when headless
    std::optional<std::uint32_t> seed;   // seeds every generator; headless runs are then deterministic
    std::string scene = "Launch";        // the first scene, "Scene/<name>" under the assets
    bool autoplay = false;               // the bot plays, through a simulated finger (--autoplay)
    float botSkill = 1.0f;               // 0…1: the bot's reaction delay and aim noise shrink towards 1

    // When a run ends by itself
    std::optional<int> untilLevel;         // exit 0 at the end of the frame in which the player's level reaches it
    std::optional<double> maxGameSeconds;  // exit 3 once game time passes this many seconds

    // Developer tools
    bool dev = false;          // the developer menu (F1, a four-finger tap) is there (--dev)
    bool devRewarded = false;  // rewarded placements switched on for testing the video paths
    std::string openScreen;    // a screen opened once the run screen is up (--open NAME)

    // The window
    int windowWidth = 540;  // pixels, portrait like a phone
    int windowHeight = 960;
    std::filesystem::path screenshotFile;  // save the last drawn frame here and exit
    bool showFps = false;                  // frame-time overlay
    std::optional<int> fps;                // frame-rate cap of a window; none: the display's refresh or 60; 0: none
    std::string safeArea;                  // "top,bottom,left,right" pixels of a simulated notch; empty: none

    // Where things are
    std::filesystem::path dataDir;              // preference store and other player data
    std::filesystem::path assetsDir;            // content
    std::filesystem::path traceFile;            // empty: no trace
    std::filesystem::path scriptFile;           // a scenario to run (--script)
    std::filesystem::path recordFile;           // write every input event and frame time here (--record)
    std::filesystem::path replayFile;           // feed a recording back (--replay)
    std::filesystem::path analyticsRemoteFile;  // the analytics server's remote values (--analytics-remote)
    std::filesystem::path remoteConfigFile;     // the remote-configuration server's profile (--remote-config)
    std::filesystem::path adsSandboxFile;       // what the simulated ad networks do (--ads-sandbox)
    std::string remoteConfigUrl;                // fetch the remote configuration over HTTP(S) (--remote-config-url)
    std::string analyticsUrl;                   // upload the analytics events to this collector (--analytics-url)

    engine::DeviceOptions device;

    bool checkAssets = false;  // check the content instead of running (--check-assets)

    // A subcommand instead of a run: "prefs" or "analytics" and its words ("report", "upload")
    std::string command;
    std::vector<std::string> commandArgs;
};

}  // namespace app
