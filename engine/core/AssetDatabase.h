#pragma once
// Loads content by path from the asset root, with the extension left off ("Level/Level_3").
// Paths are confined to the root: an absolute path, a ".." part, or a name that resolves outside
// the root (through a link, say) is refused with a log line and never opened. JSON documents,
// templates and data assets are loaded once and shared.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DataAsset.h"

namespace engine {

class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();

    const std::filesystem::path& root() const { return m_root; }

    /// The file for `path` + `extension` inside the root, or nothing (logged) when refused.
    std::optional<std::filesystem::path> resolve(std::string_view path, std::string_view extension) const;
    /// Whether a file exists for the path (no log line when it does not; refusals are logged).
    bool exists(std::string_view path, std::string_view extension = ".json") const;

    /// The whole file as bytes, or nothing (logged).
    std::optional<std::string> loadText(std::string_view path, std::string_view extension);
    /// A parsed JSON document, cached; nullptr (logged) when missing or malformed.
    std::shared_ptr<const nlohmann::json> loadJson(std::string_view path);
    /// A data asset {"type": ..., "fields": {...}}, loaded once and shared; nullptr (logged) on error.
    std::shared_ptr<DataAsset> loadAsset(std::string_view path);
    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        auto a = loadAsset(path);
        auto typed = std::dynamic_pointer_cast<T>(a);
        if (a && !typed) logTypeMismatch(path);
        return typed;
    }

    /// Drops every cached document and asset (tests, live reload).
    void clearCache();

private:
    void logTypeMismatch(std::string_view path) const;
    std::filesystem::path m_root;
    std::filesystem::path m_canonicalRoot;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> m_json;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> m_assets;
};

}  // namespace engine
