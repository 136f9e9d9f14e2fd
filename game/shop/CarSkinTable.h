#pragma once
// The skins the game ships: a data asset {"type": "CarSkinTable", "fields": {"SkinList":
// [{"SkinId": 1, "TemplateName": "Skin_Classic", "Icon": "Classic", ...}, ...]}} at
// "Table/CarSkinTable". The catalogue does not read it by itself; a user of the catalogue
// fills it from here.

#include <vector>

#include "engine/core/DataAsset.h"
#include "game/shop/CarSkinInfo.h"

class SkinManager;

class CarSkinTable : public engine::DataAsset {
public:
    /// Registers the type with its fields (the folder's registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Where the game's skin table is stored (asset path, no extension).
    static constexpr const char* kAssetPath = "Table/CarSkinTable";

    /// The records in list order.
    std::vector<CarSkinInfo> SkinList;

    /// Prepares `catalogue` for use: fresh copies of the records as its SkinList (this shared
    /// asset stays as loaded), then Init of its three stored values. Unlock flags come from the
    /// records, not from the stored list.
    void FillCatalogue(SkinManager& catalogue) const;

protected:
    /// Warns about records whose id repeats or whose template or icon is missing.
    void onLoaded() override;
};
