#pragma once
// The level catalogue: a data asset {"type": "LevelTable_LevelDatas", "fields": {"LevelDatas":
// [...]}} at "Table/LevelTable_LevelDatas_a", loaded once by the game controller. Entry i is
// level number i + 1; levels past the end replay entries the controller picks.

#include <optional>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/gameplay/LevelData.h"

class LevelTable_LevelDatas : public engine::DataAsset {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Where the game's catalogue is stored (asset path, no extension).
    static constexpr const char* kAssetPath = "Table/LevelTable_LevelDatas_a";

    /// The records in level order.
    std::vector<LevelData> LevelDatas;

    /// Number of entries.
    int Count() const { return static_cast<int>(LevelDatas.size()); }
    /// A copy of entry `index` (0-based), or nothing when it is out of range.
    std::optional<LevelData> Entry(int index) const;
    /// The 0-based index of level number `levelNumber` (1-based) when the catalogue holds it.
    std::optional<int> IndexOfLevel(int levelNumber) const;

protected:
    /// Warns about content that would break a run: fewer than three entries (levels past the end
    /// replay entries three to the last), entries without a name or whose template is missing.
    void onLoaded() override;
};
