/*
 * Loads each JSON file under the asset root into the given world and returns the warnings and
 * errors logged meanwhile. run() passes the paths from files() one at a time to checkFile(), which
 * listens to the log, lets kindOf() pick the way to load, then empties the world. Whatever is
 * logged during that call is put down to that file.
 */
#include "engine/core/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr std::string_view kScenePrefix = "Scene/";

enum class FileKind { Scene, Template, Asset, Unknown };

// An "objects" array decides before "type" is looked at; the path then tells a scene from a
// template.
FileKind kindOf(std::string_view path, const nlohmann::json& doc) {
    if (!doc.is_object()) return FileKind::Unknown;
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array()) {
        return path.starts_with(kScenePrefix) ? FileKind::Scene : FileKind::Template;
    }
    if (auto type = doc.find("type"); type != doc.end() && type->is_string()) return FileKind::Asset;
    return FileKind::Unknown;
}

}  // namespace

std::vector<std::string> ContentCheck::files() const {
    std::vector<std::string> paths;
    const std::filesystem::path& root = m_world.assets().root();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::filesystem::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        // Forward slashes on every platform, which the comparison with kScenePrefix relies on.
        paths.push_back(relative.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<ContentProblem> ContentCheck::run() {
    std::vector<ContentProblem> problems;
    for (const std::string& path : files()) {
        std::vector<ContentProblem> found = checkFile(path);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

std::vector<ContentProblem> ContentCheck::checkFile(std::string_view path) {
    std::vector<ContentProblem> problems;
    std::mutex mutex;  // stand-ins log from their own threads
    int sink = Log::addSink([&](LogLevel level, std::string_view text) {
        if (level < LogLevel::Warning) return;
        std::lock_guard lock(mutex);
        problems.push_back({std::string(path), std::string(text)});
    });

    // Fresh documents and assets, so that every file's own references are read again.
    m_world.assets().clearCache();
    if (auto doc = m_world.assets().loadJson(path)) {
        switch (kindOf(path, *doc)) {
            case FileKind::Scene:
                // kindOf() has already matched the prefix, so the cut is in range: "Scene/Main"
                // loads "Main".
                m_world.scenes().load(path.substr(kScenePrefix.size()));
                break;
            case FileKind::Template:
                m_world.instantiate(path);
                break;
            case FileKind::Asset:
                m_world.assets().loadAsset(path);
                break;
            case FileKind::Unknown:
                Log::error("not a scene, template or data asset: " + std::string(path));
                break;
        }
    }
    // Cleared while the sink still listens, so that warnings logged during destruction count for
    // this file too.
    clearWorld();

    // The sink refers to locals of this call, so it has to go before they do.
    Log::removeSink(sink);
    std::lock_guard lock(mutex);
    return problems;
}

// Destroys all roots in the world, whoever made them, so a world handed to the check must hold
// nothing that should survive.
void ContentCheck::clearWorld() {
    for (GameObject* root : m_world.allRoots())
        m_world.destroy(root);
    m_world.runFrame(0.0);
}

}  // namespace engine
