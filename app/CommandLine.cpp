/*
 * Turns the program's arguments into an AppOptions, or into an exit code when the program should
 * end at once. Some options are bound straight to fields of the result, others to local variables
 * that are copied over after the parse. Validators attached to an option run while CLI11 parses;
 * sizes, insets, the country and the screen name are checked afterwards. Help and version go to
 * `out` with code 0, bad arguments to `err` with code 2. A subcommand is passed on as a command
 * name and a list of words.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "app/InstallLayout.h"
#include "app/Version.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/User.h"
#include "game/screens/ScreenOpeners.h"

namespace app {

// Tries XDG_DATA_HOME, then HOME, then the working directory. A variable that is set but empty
// counts as not set. With HOME=/home/me and no XDG_DATA_HOME the result is
// /home/me/.local/share/twofold. The folder is only named here, not created.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "twofold";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "twofold";
    }
    return std::filesystem::current_path() / "twofold-data";
}

namespace {

// "540x960" → width and height; false when malformed.
bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x. For "540x960" x is 3, so the left half must use 3 characters and the
    // right half 7 - 3 - 1 = 3.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character that is no digit, so "54ax960" would pass as
        // 54 without this test of the length used. `w` is already written by now: after a false
        // result the outputs may have changed, and the caller must not go on with them.
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        // stoi throws when a half has no digits, as in "x960", and when the value does not fit an
        // int.
        return false;
    }
    // stoi accepts a sign and zero, so "-5x10" and "0x10" get this far and are refused here.
    return w > 0 && h > 0;
}

// A number as people write it in an error: long texts cut short.
std::string shown(const std::string& text) { return text.size() > 24 ? text.substr(0, 20) + "..." : text; }

// Writes a bound for an error or help text. Plain %g keeps six digits and would turn 4294967295
// into 4.29497e+09; with 15 digits the bounds used below, up to 1e12, appear in full.
std::string plain(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);  // 1000000, not 1e+06
    return text;
}

// A number option checked where it enters, in words: "abc is not a number", "nan is not a number
// from 0 to 1". `whole` asks for digits only (an optional sign first). NaN and infinities never pass.
CLI::Validator numberFrom(double low, double high, bool whole) {
    // Built once and captured by value, as the validator outlives this call.
    std::string range = "from " + plain(low) + " to " + plain(high);
    // CLI11 reads an empty string from a validator as accepted and any other as the error message.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const char* begin = text.c_str();
            char* end = nullptr;
            // strtod also takes exponents, "nan" and "inf", so the checks below must sort those
            // out. A fractional option may thus be written as 1e3, while a whole one may not.
            double v = std::strtod(begin, &end);
            // The second argument is the start of the search: true becomes 1 and skips a leading
            // sign. A lone "-" counts as digits only here, but strtod reads nothing from it and
            // the next test refuses it.
            bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789", text[0] == '-' || text[0] == '+') ==
                                                   std::string::npos;
            // `end` stays at `begin` when no number was read, and stops short of the final zero
            // when text follows the number, as in "12px".
            if (text.empty() || end == begin || *end != '\0') {
                return shown(text) + " is not " + (whole ? "a whole number" : "a number");
            }
            if (whole && !digitsOnly) return shown(text) + " is not a whole number";
            // The test for finite values is needed for NaN: it compares false with both bounds and
            // would otherwise pass.
            if (!std::isfinite(v) || v < low || v > high) {
                return shown(text) + " is not " + (whole ? "a whole number " : "a number ") + range;
            }
            return std::string();
        },
        (whole ? "INT " : "NUMBER ") + range);
}

// An http:// or https:// URL (the only schemes the network services speak).
CLI::Validator httpUrl() {
    // Only the start of the text is tested; host and path are not looked at here.
    return CLI::Validator(
        [](std::string& text) {
            if (text.starts_with("http://") || text.starts_with("https://")) return std::string();
            return "\"" + text + "\" is not an http:// or https:// URL";
        },
        "URL");
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    AppOptions o;
    // Set before the options are declared, because the help text of --data-dir prints this value.
    o.dataDir = defaultDataDir();
    o.assetsDir = defaultAssetsDir();

    CLI::App cli{"Twofold: roll the ball, double its number, reach the hole of its value.", "twofold"};
    cli.set_version_flag("--version", std::string("twofold ") + kVersion);
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, on a fixed frame time");
    cli.add_flag("--check-assets", o.checkAssets,
                 "Instantiate every scene, template and data asset and report each name that resolves to nothing "
                 "(exit 1 when any does)");
    // Empty means not given for these texts. The main command and three subcommands all bind
    // `dataDir`, so --data-dir may stand before or after the subcommand's words.
    std::string dataDir, assetsDir, traceFile, screen;
    cli.add_option("--data-dir", dataDir, "Folder of the player's data (default: " + o.dataDir.string() + ")");
    cli.add_option("--assets", assetsDir,
                   "Folder of the game's content (default: share/twofold/assets beside the program's bin/, "
                   "or the repository's assets/ for a program in its build tree)");
    std::uint32_t seed = 0;
    // The option object is kept so that "--seed 0" can be told from no seed at all. The bounds are
    // the full range of a 32-bit unsigned number.
    auto* seedOpt = cli.add_option("--seed", seed, "Seed every random generator (deterministic headless runs)")
                        ->check(numberFrom(0, 4294967295.0, true));
    std::int64_t frames = 0;
    auto* framesOpt =
        cli.add_option("--frames", frames, "Stop after N frames and exit 0")->check(numberFrom(1, 1e12, true));
    int untilLevel = 0;
    auto* untilLevelOpt = cli.add_option("--until-level", untilLevel,
                                         "Exit 0 at the end of the frame in which the player's level reaches N")
                              ->check(numberFrom(1, User::kMaxLevelNum, true));
    double maxGameSeconds = 0.0;
    auto* maxGameSecondsOpt =
        cli.add_option("--max-game-seconds", maxGameSeconds, "Exit 3 once game time passes S seconds")
            ->check(numberFrom(0, 1e9, false));
    cli.add_flag("--autoplay", o.autoplay, "The bot plays: it steers the ball with a simulated finger");
    cli.add_option("--bot-skill", o.botSkill, "The bot's skill, 0 to 1 (default 1): less reaction delay and aim noise")
        ->check(numberFrom(0.0, 1.0, false));
    cli.add_option("--trace", traceFile, "Write the run's trace, one JSON object per line");
    std::string scriptFile;
    cli.add_option("--script", scriptFile, "Run a scenario: one JSON step per line");
    std::string recordFile, replayFile;
    cli.add_option("--record", recordFile, "Record every input event, frame time and the seed");
    cli.add_option("--replay", replayFile, "Replay a recording made with --record");
    // The lower bound is above zero, so game time moves on in each headless frame and no frame
    // time of 0 enters the run.
    cli.add_option("--frame-time", o.frameTime, "Seconds per headless frame (default 1/60)")
        ->check(numberFrom(0.0001, 1.0, false));
    cli.add_option("--scene", o.scene, "First scene to load (default Launch)");
    cli.add_option("--platform", o.device.platform, "Behave as this platform")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    cli.add_option("--device-model", o.device.deviceModel, "Device model text to report");
    cli.add_option("--screen", screen, "Screen size in pixels, WxH");
    std::string window, screenshot;
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)");
    cli.add_option("--screenshot", screenshot,
                   "Save the last drawn frame as a PNG and exit (after --frames N, default 1)");
    cli.add_flag("--show-fps", o.showFps, "Show the frame time and frames per second");
    int fps = 0;
    auto* fpsOpt = cli.add_option("--fps", fps,
                                  "Cap a window's frame rate at N frames a second (default: the display's "
                                  "refresh rate, or 60; 0: no cap)")
                       ->check(numberFrom(0, 1000, true));
    cli.add_option("--safe-area", o.safeArea,
                   "Simulate a notch: the safe area's insets from the top, bottom, left and right edges in "
                   "pixels, e.g. 132,102,0,0");
    cli.add_flag("--dev", o.dev, "Developer menu: F1 or a four-finger tap opens it");
    cli.add_flag("--dev-rewarded", o.devRewarded,
                 "Switch on the rewarded placements with the network's test units, to try the video paths");
    cli.add_option("--open", o.openScreen, "Open a screen once the run screen is up: " + ScreenOpeners::namesText());
    cli.add_option("--country", o.device.country, "Two-letter country code of the locale");

    CLI::App* prefs = cli.add_subcommand("prefs",
                                         "Look at or seed the preference store: dump | get KEY | "
                                         "set KEY int|string VALUE | delete KEY");
    std::vector<std::string> prefsWords;
    // The words are gathered unchecked and handed on as they are.
    prefs->add_option("words", prefsWords, "The prefs command and its arguments");
    prefs->add_option("--data-dir", dataDir, "Folder of the player's data");
    prefs->prefix_command(false);

    std::string analyticsRemote;
    cli.add_option("--analytics-remote", analyticsRemote,
                   "File of the analytics server's remote values: a JSON object of key to text");
    std::string remoteConfig;
    cli.add_option("--remote-config", remoteConfig,
                   "File of the remote-configuration server's profile, JSON: "
                   "{\"dependency\":…,\"fetch\":…,\"latency_ms\":N,\"values\":{…}}");
    cli.add_option("--remote-config-url", o.remoteConfigUrl,
                   "Fetch the remote configuration, a JSON object of key to text, from this http(s) URL "
                   "(default: \"url\" of remote_config.json in the data folder; the last good document is "
                   "cached there)")
        ->check(httpUrl());
    cli.add_option("--analytics-url", o.analyticsUrl,
                   "Upload the analytics events to this http(s) collector (default: \"url\" of analytics.json "
                   "in the data folder)")
        ->check(httpUrl());
    std::string adsSandbox;
    cli.add_option("--ads-sandbox", adsSandbox,
                   "File of what the simulated ad networks do, JSON: "
                   "{\"admob\":{\"fill\":…,\"latency_ms\":N,\"viewer\":…,\"units\":{…}},…}");
    CLI::App* analytics = cli.add_subcommand("analytics", "Read the local analytics event store");
    CLI::App* analyticsReport = analytics->add_subcommand("report", "Per-level funnel and the top design events");
    bool analyticsCsv = false;
    analyticsReport->add_option("--data-dir", dataDir, "Folder of the player's data");
    analyticsReport->add_flag("--csv", analyticsCsv, "Write CSV for a spreadsheet");
    CLI::App* analyticsUpload =
        analytics->add_subcommand("upload", "Send every event not yet confirmed to the collector, then exit");
    analyticsUpload->add_option("--data-dir", dataDir, "Folder of the player's data");
    // Bound to the same field as the main command's --analytics-url, so the URL may be given on
    // either side of the subcommand.
    analyticsUpload->add_option("--analytics-url", o.analyticsUrl, "The collector (default: the settings' url)")
        ->check(httpUrl());
    // `analytics` alone is a parse error and ends with code 2: exactly one of its subcommands must
    // follow.
    analytics->require_subcommand(1);

    // CLI11 reports help and version as exceptions derived from ParseError. Their handlers must
    // stay above the general one, or asking for help would end with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "twofold " << kVersion << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "twofold: " << e.what() << "\n" << cli.help();
        return 2;
    }

    // An option left out leaves its text empty, and the default set at the top stays.
    if (!dataDir.empty()) o.dataDir = dataDir;
    if (!assetsDir.empty()) o.assetsDir = assetsDir;
    if (!traceFile.empty()) o.traceFile = traceFile;
    if (!scriptFile.empty()) o.scriptFile = scriptFile;
    if (!recordFile.empty()) o.recordFile = recordFile;
    if (!replayFile.empty()) o.replayFile = replayFile;
    // An option object is true when the option was given. Without it the optional stays empty,
    // which matters most for --fps: 0 asks for no cap, empty for the display's refresh rate.
    if (*seedOpt) o.seed = seed;
    if (*framesOpt) o.frames = frames;
    if (*untilLevelOpt) o.untilLevel = untilLevel;
    if (*fpsOpt) o.fps = fps;
    if (*maxGameSecondsOpt) o.maxGameSeconds = maxGameSeconds;
    // Without --screen the device keeps the size it had; a malformed size ends the program before
    // the changed fields can be used.
    if (!screen.empty() && !parseSize(screen, o.device.screenWidth, o.device.screenHeight)) {
        err << "twofold: --screen: expected WxH, got " << screen << "\n" << cli.help();
        return 2;
    }
    // The parse serves only as a check here; the options carry the text itself.
    if (!o.safeArea.empty() && !engine::UiSystem::parseSafeArea(o.safeArea)) {
        err << "twofold: --safe-area: expected top,bottom,left,right in whole pixels, got " << o.safeArea << "\n"
            << cli.help();
        return 2;
    }
    if (!window.empty() && !parseSize(window, o.windowWidth, o.windowHeight)) {
        err << "twofold: --window: expected WxH, got " << window << "\n" << cli.help();
        return 2;
    }
    if (!screenshot.empty()) {
        o.screenshotFile = screenshot;
        // Must come after --frames has been copied: a given count is kept, and only without one
        // does the run stop after a single frame.
        if (!o.frames) o.frames = 1;
    }
    if (!o.device.country.empty() && o.device.country.size() != 2) {
        err << "twofold: --country: expected a two-letter code, got " << o.device.country << "\n" << cli.help();
        return 2;
    }
    // The names in the error come from the same class that looks the screen up, as do those in the
    // help.
    if (!o.openScreen.empty() && !ScreenOpeners::find(o.openScreen)) {
        err << "twofold: --open: unknown screen \"" << o.openScreen << "\" (known: " << ScreenOpeners::namesText()
            << ")\n";
        return 2;
    }
    if (prefs->parsed()) {
        o.command = "prefs";
        o.commandArgs = prefsWords;
    }
    if (!analyticsRemote.empty()) o.analyticsRemoteFile = analyticsRemote;
    if (!remoteConfig.empty()) o.remoteConfigFile = remoteConfig;
    if (!adsSandbox.empty()) o.adsSandboxFile = adsSandbox;
    // The parsed flag is turned back into a word, because a command receives its arguments as a
    // list: `analytics report --csv` becomes "report", "--csv". The data folder travels in
    // `dataDir` instead.
    if (analyticsReport->parsed()) {
        o.command = "analytics";
        o.commandArgs = {"report"};
        if (analyticsCsv) o.commandArgs.push_back("--csv");
    }
    // The URL is not among the words, as it is already in `analyticsUrl`.
    if (analyticsUpload->parsed()) {
        o.command = "analytics";
        o.commandArgs = {"upload"};
    }
    return o;
}

}  // namespace app
