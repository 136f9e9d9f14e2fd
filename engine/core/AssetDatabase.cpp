/*
 * Resolves content paths inside the asset root and loads text, JSON and data assets from them.
 * Every file access goes through resolve; loadAsset builds on loadJson, which builds on loadText.
 * The two caches are keyed by the path as given, not by the resolved file, so two spellings of one
 * path are loaded separately. Failures return nothing and are not cached, so a later call tries
 * again.
 */
#include "engine/core/AssetDatabase.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace fs = std::filesystem;

AssetDatabase::AssetDatabase(fs::path root) : m_root(std::move(root)) {
    std::error_code ec;
    m_canonicalRoot = fs::canonical(m_root, ec);
    if (ec) {
        Log::error("asset root not found: " + m_root.string());
        // canonical fails for a missing directory, so an absolute, tidied path stands in and
        // resolve still has a root to compare with.
        m_canonicalRoot = fs::absolute(m_root, ec).lexically_normal();
    }
}

AssetDatabase::~AssetDatabase() = default;

std::optional<fs::path> AssetDatabase::resolve(std::string_view path, std::string_view extension) const {
    std::string text(path);
    auto refuse = [&](const char* why) {
        Log::error("asset path refused (" + std::string(why) + "): " + text);
        return std::nullopt;
    };
    if (text.empty()) return refuse("empty");
    // System calls end a path at a zero byte, so the file opened could differ from the text
    // checked.
    if (text.find('\0') != std::string::npos) return refuse("bad character");
    fs::path rel(text);
    // A leading slash is tested separately because Windows does not count a path without a drive
    // as absolute.
    if (rel.is_absolute() || text.front() == '/' || text.front() == '\\') return refuse("absolute");
    for (const fs::path& part : rel) {
        // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it
        // stays inside.
        if (part == "..") return refuse("leaves the asset root");
    }
    fs::path full = m_canonicalRoot / (text + std::string(extension));
    std::error_code ec;
    // Unlike canonical, this accepts a file that does not exist, so a missing asset still resolves
    // and is reported by the caller.
    fs::path resolved = fs::weakly_canonical(full, ec);
    if (ec) return refuse("cannot resolve");
    // Component-wise prefix test: a link inside the root that points outside is caught here.
    auto r = m_canonicalRoot.begin();
    auto p = resolved.begin();
    // Comparing part by part keeps a root "/data" from matching "/data2/x", which a plain text
    // prefix would.
    for (; r != m_canonicalRoot.end(); ++r, ++p) {
        if (p == resolved.end() || *p != *r) return refuse("resolves outside the asset root");
    }
    return resolved;
}

bool AssetDatabase::exists(std::string_view path, std::string_view extension) const {
    auto file = resolve(path, extension);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> AssetDatabase::loadText(std::string_view path, std::string_view extension) {
    auto file = resolve(path, extension);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::error("asset not found: " + std::string(path) + std::string(extension));
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<const nlohmann::json> AssetDatabase::loadJson(std::string_view path) {
    if (auto it = m_json.find(path); it != m_json.end()) return it->second;
    auto text = loadText(path, ".json");
    if (!text) return nullptr;
    // With exceptions turned off, malformed text gives a discarded value, tested next.
    auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(*text, nullptr, false));
    if (doc->is_discarded()) {
        Log::error("asset is not valid JSON: " + std::string(path) + ".json");
        return nullptr;
    }
    m_json.emplace(std::string(path), doc);
    return doc;
}

std::shared_ptr<DataAsset> AssetDatabase::loadAsset(std::string_view path) {
    if (auto it = m_assets.find(path); it != m_assets.end()) return it->second;
    auto doc = loadJson(path);
    if (!doc) return nullptr;
    std::string where = "asset " + std::string(path);
    if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
        Log::error(where + ": no \"type\"");
        return nullptr;
    }
    std::string typeName = (*doc)["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    // A registered type without makeAsset is not a data asset and is refused like an unknown one.
    if (!type || !type->makeAsset) {
        Log::error(where + ": unknown asset type " + typeName);
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = type->makeAsset();
    asset->m_path = std::string(path);
    // Cache before reading fields so that an asset that (indirectly) names itself gets itself.
    m_assets.emplace(std::string(path), asset);
    if (auto fields = doc->find("fields"); fields != doc->end() && fields->is_object()) {
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            FieldReader reader(it.value(), nullptr, this, where + " field " + it.key());
            // An unknown field only warns; the remaining fields are still read.
            if (!TypeRegistry::instance().setField(*type, static_cast<void*>(asset.get()), it.key(), reader)) {
                Log::warning(where + ": unknown field " + it.key());
            }
        }
    }
    // Runs after this asset's fields are set. In a cycle, another asset's onLoaded may run earlier
    // and see this one half filled.
    asset->onLoaded();
    return asset;
}

void AssetDatabase::logTypeMismatch(std::string_view path) const {
    Log::error("asset " + std::string(path) + " has another type than asked for");
}

// Assets already handed out stay alive with their holders, but the next load makes a new object,
// so old and new copies can exist together.
void AssetDatabase::clearCache() {
    m_json.clear();
    m_assets.clear();
}

}  // namespace engine
