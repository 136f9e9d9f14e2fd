#pragma once
// The vehicle configuration: a data asset {"type": "VehicleConfig", "fields": {"playerCars":
// [{"template": "cars/..."}, ...]}} at "Config/VehicleConfig" that maps the profile's CarSkin
// index to the template of the player's ball look.

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldReader.h"

class VehicleConfig : public engine::DataAsset {
public:
    /// Registers the type with its fields (the folder's registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Where the game's configuration is stored (asset path, no extension).
    static constexpr const char* kAssetPath = "Config/VehicleConfig";

    /// The ball looks, by CarSkin index.
    std::vector<engine::TemplateRef> playerCars;

    /// The entry at the profile's CarSkin, clamped to the list (9 of three gives the third, -1
    /// the first); an empty reference when the list is empty.
    engine::TemplateRef GetCurrentCarTemplate() const;
    /// The entry at `carSkin`, clamped to the list.
    engine::TemplateRef GetCarTemplate(int carSkin) const;

protected:
    /// Warns about an empty list and entries that name no template.
    void onLoaded() override;
};
