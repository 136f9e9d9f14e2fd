#pragma once
// Base of the data assets (tuning, catalogues): JSON files under assets/ of the form
// {"type": "GameConfig", "fields": {...}}, loaded once per path and shared.

#include <string>

namespace engine {

class TypeRegistry;  // every data-asset type binds itself to it

class DataAsset {
public:
    virtual ~DataAsset() = default;
    /// Asset path it was loaded from ("Table/LevelTable_LevelDatas_a").
    const std::string& assetPath() const { return m_path; }

protected:
    /// Runs once after every field was read; derived types check or derive values here.
    virtual void onLoaded() {}

private:
    friend class AssetDatabase;
    std::string m_path;
};

}  // namespace engine
