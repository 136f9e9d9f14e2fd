/*
 * Copies the loaded skin records into a catalogue and checks them after loading. The checks only
 * warn, so a faulty record stays in the list and is copied like the others.
 */
#include "game/shop/CarSkinTable.h"

#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/shop/SkinManager.h"

void CarSkinTable::FillCatalogue(SkinManager& catalogue) const {
    // Clearing first makes a second fill replace the list instead of doubling it; holders of the
    // earlier records keep objects the catalogue no longer lists.
    catalogue.SkinList.clear();
    for (const CarSkinInfo& info : SkinList)
        catalogue.SkinList.push_back(std::make_shared<CarSkinInfo>(info));
    catalogue.CurrentSkinId.Init();
    catalogue.UnlockedSkin.Init();
    catalogue.CurrentParking.Init();
}

void CarSkinTable::onLoaded() {
    const std::string where = "skin table " + assetPath() + ": ";
    engine::World* world = engine::World::currentOrNull();
    std::set<int> ids;
    for (const CarSkinInfo& info : SkinList) {
        const std::string skin = "skin " + std::to_string(info.SkinId);
        // insert reports false for an id already in the set, so ids 1, 2, 1 warn once, at the
        // third record.
        if (!ids.insert(info.SkinId).second) engine::Log::warning(where + skin + " is listed twice");
        if (!world) continue;
        if (!world->assets().exists(info.TemplatePath())) {
            engine::Log::warning(where + skin + " names the missing template " + info.TemplatePath());
        }
        if (!world->assets().exists(info.IconPath(), ".png")) {
            engine::Log::warning(where + skin + " names the missing icon " + info.IconPath());
        }
    }
}

void CarSkinTable::Bind(engine::TypeRegistry& registry) {
    registry.asset<CarSkinTable>("CarSkinTable").field("SkinList", &CarSkinTable::SkinList);
}
