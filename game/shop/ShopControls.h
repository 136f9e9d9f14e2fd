#pragma once
// The steering-control catalogue: a data asset {"type": "ShopControls", "fields": {"DataList":
// [...]}} (the game's is "Table/ShopControls"). Its save record is stored under "ShopControls".

#include <string>
#include <vector>

#include "game/shop/ShopControlData.h"
#include "game/shop/ShopData.h"

class ShopControls : public ShopData {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    static constexpr const char* kAssetPath = "Table/ShopControls";

    std::vector<ShopControlData> DataList;

    /// The store key of the save record.
    std::string Name() const { return "ShopControls"; }

    int Count() const override { return static_cast<int>(DataList.size()); }
    /// Loads the record under "ShopControls" into the controls, then rewrites it.
    void Init() override;
    /// Writes every control's record under "ShopControls".
    void Save() override;
    /// Control `idx` in use, every other not (an idx outside the list: none).
    void SetCurrent(int idx) override { SetCurrentIn(DataList, idx); }
    /// Position of the first control in use, or 0.
    int GetCurrent() const { return CurrentIn(DataList); }
    /// The control at GetCurrent(), or nullptr for an empty catalogue.
    const ShopControlData* GetCurrentData() const;
    void ResetData() {}
};
