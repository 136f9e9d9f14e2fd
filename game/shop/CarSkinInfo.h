#pragma once
// One skin of the skin catalogue: a look of the player's ball (a material, a pattern, a trail),
// with its template under "cars/" and its icon under "CarSkinIcon/". The records come from a
// skin table asset (CarSkinTable); the catalogue holds them shared, so that a skin cell showing
// a record sees it unlocked as soon as the catalogue unlocks it.

#include <memory>
#include <string>

#include "engine/core/FieldReader.h"

namespace engine {
class Texture;
}

class CarSkinInfo {
public:
    static constexpr const char* kTemplateFolder = "cars/";
    static constexpr const char* kIconFolder = "CarSkinIcon/";

    int SkinId = 0;            // identity of the skin
    std::string TemplateName;  // the skin's template is "cars/" + TemplateName
    std::string Path;          // carried, not read
    std::string Icon;          // the skin's icon picture is "CarSkinIcon/" + Icon
    bool Invaild = false;      // carried, not read
    bool IsUnlock = false;     // whether the player owns the skin (in memory only)

    /// Nothing to prepare.
    void Init() {}
    /// Loads the icon picture "CarSkinIcon/" + Icon; nullptr (logged) when there is none.
    std::shared_ptr<const engine::Texture> GetIconprite() const;
    /// The icon's asset path, "CarSkinIcon/" + Icon.
    std::string IconPath() const { return kIconFolder + Icon; }
    /// The skin's template "cars/" + TemplateName, ready for World::instantiate; an empty
    /// reference (logged) when the template file is missing.
    engine::TemplateRef GetTemplate() const;
    /// The template's asset path, "cars/" + TemplateName.
    std::string TemplatePath() const { return kTemplateFolder + TemplateName; }

    bool operator==(const CarSkinInfo&) const = default;
};

/// {"SkinId": 3, "TemplateName": "Skin_Ocean", "Path": "", "Icon": "Ocean", "Invaild": false,
/// "IsUnlock": false}; missing members keep their defaults.
void readField(const engine::FieldReader& r, CarSkinInfo& out);
