/*
 * Tests the paths in the options one after another and stops at the first that fails, so one
 * problem is reported at a time. Input files are read whole and parsed, but the parsed result is
 * dropped: just the verdict counts here. Output files are probed by opening them. The assets
 * folder comes first because the scene look-up needs it, and the optional paths are skipped when
 * empty.
 */
#include "app/StartChecks.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "services/adnetworks/AdSandboxProfile.h"
#include "services/remoteconfig/RemoteConfigProfile.h"

namespace app {
namespace {

// The whole file, or why not.
std::optional<std::string> readWhole(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    // On Linux a folder can open as a stream and then yield no bytes, so it is ruled out before
    // the open.
    if (std::filesystem::is_directory(file, ec)) {
        why = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    // An empty file sets the fail bit on `ss`, yet str() still gives an empty string, so it counts
    // as read and the caller's parser judges it.
    ss << in.rdbuf();
    return ss.str();
}

// Whether `file` can be written, without leaving a file behind that was not there.
bool writable(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return false;
    // Must be asked before fopen, since mode "ab" creates a missing file. Append mode also leaves
    // the contents of an existing file untouched.
    const bool existed = std::filesystem::exists(file, ec);
    std::FILE* f = std::fopen(file.string().c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    if (!existed) std::filesystem::remove(file, ec);
    return true;
}

}  // namespace

std::optional<int> checkStartFiles(const AppOptions& o, std::ostream& err) {
    auto fail = [&](const std::string& option, const std::filesystem::path& file, const std::string& why) {
        err << "twofold: " << option << " " << file.string() << ": " << why << "\n";
        return 2;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assetsDir, ec)) return fail("--assets", o.assetsDir, "no such folder");
    if (!engine::AssetDatabase(o.assetsDir).exists("Scene/" + o.scene)) {
        return fail("--scene", o.scene, "no scene of that name in " + o.assetsDir.string());
    }
    std::string why;
    if (!o.adsSandboxFile.empty()) {
        auto text = readWhole(o.adsSandboxFile, why);
        if (!text) return fail("--ads-sandbox", o.adsSandboxFile, why);
        if (!services::AdSandboxProfile::parse(*text, why)) return fail("--ads-sandbox", o.adsSandboxFile, why);
    }
    if (!o.remoteConfigFile.empty()) {
        auto text = readWhole(o.remoteConfigFile, why);
        if (!text) return fail("--remote-config", o.remoteConfigFile, why);
        if (!services::RemoteConfigProfile::parse(*text, why)) return fail("--remote-config", o.remoteConfigFile, why);
    }
    if (!o.analyticsRemoteFile.empty()) {
        auto text = readWhole(o.analyticsRemoteFile, why);
        if (!text) return fail("--analytics-remote", o.analyticsRemoteFile, why);
        // The `false` turns exceptions off: malformed text gives a discarded value instead. Valid
        // JSON such as [1] parses but is refused for not being an object.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            return fail("--analytics-remote", o.analyticsRemoteFile, "not a JSON object of key to text");
        }
    }
    if (!o.traceFile.empty() && !writable(o.traceFile)) return fail("--trace", o.traceFile, "cannot be written");
    if (!o.recordFile.empty() && !writable(o.recordFile)) return fail("--record", o.recordFile, "cannot be written");
    if (!o.screenshotFile.empty()) {
        // The renderer makes the screenshot's folder; the file itself must be writable there.
        std::filesystem::path folder = o.screenshotFile.parent_path();
        // A bare name like "shot.png" has an empty parent and needs no folder. An error in `ec` is
        // not read, because the probe below then fails to open the file.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (!writable(o.screenshotFile)) return fail("--screenshot", o.screenshotFile, "cannot be written");
    }
    return std::nullopt;
}

}  // namespace app
