#include "game/shop/VehicleConfig.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameFramework/AttrStore.h"

namespace {
// The profile's car index. The profile writes it through to the store at every assignment and
// its Init writes it back, so the store's entry is the profile's value; the catalogue sits
// below the profile and reads the entry.
constexpr const char* kCarSkinKey = "CarSkin";
}  // namespace

engine::TemplateRef VehicleConfig::GetCurrentCarTemplate() const {
    return GetCarTemplate(attr_store::getInt(kCarSkinKey, 0));
}

engine::TemplateRef VehicleConfig::GetCarTemplate(int carSkin) const {
    if (playerCars.empty()) {
        engine::Log::error("vehicle configuration " + assetPath() + ": no car templates");
        return {};
    }
    const int last = static_cast<int>(playerCars.size()) - 1;
    return playerCars[static_cast<size_t>(std::clamp(carSkin, 0, last))];
}

void VehicleConfig::onLoaded() {
    const std::string where = "vehicle configuration " + assetPath() + ": ";
    if (playerCars.empty()) engine::Log::warning(where + "lists no car templates");
    // A missing template file is reported where the field is read.
    for (size_t i = 0; i < playerCars.size(); ++i) {
        if (!playerCars[i].valid()) engine::Log::warning(where + "entry " + std::to_string(i) + " names no template");
    }
}

void VehicleConfig::Bind(engine::TypeRegistry& registry) {
    registry.asset<VehicleConfig>("VehicleConfig").field("playerCars", &VehicleConfig::playerCars);
}
