/*
 * Connects the car list to the save and selection helpers it shares with the other catalogues, and
 * passes a newly chosen car on through CarSkinSetter. Template and colour problems are reported at
 * load time, but the cars stay in the list.
 */
#include "game/shop/ShopCars.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void ShopCars::Init() { InitItems(DataList, Name()); }

void ShopCars::Save() { SaveItems(DataList, Name()); }

void ShopCars::SetCurrent(int idx) {
    SetCurrentIn(DataList, idx);
    // Passes GetCurrent() rather than idx: with 4 cars, idx 9 leaves none in use and the setter
    // receives 0.
    if (CarSkinSetter) CarSkinSetter(GetCurrent());
}

bool ShopCars::IsLock(int idx) const {
    // An index outside the list counts as locked, so it is never taken for an owned car.
    if (idx < 0 || idx >= Count()) return true;
    return DataList[static_cast<size_t>(idx)].Lock;
}

engine::TemplateRef ShopCars::GetCarTemplate(int idx) const {
    if (idx < 0 || idx >= Count()) return {};
    return {"Vehicles/" + DataList[static_cast<size_t>(idx)].Name};
}

void ShopCars::onLoaded() {
    const std::string where = "car catalogue " + assetPath() + ": ";
    engine::World* world = engine::World::currentOrNull();
    for (int i = 0; i < Count(); ++i) {
        const ShopCarData& car = DataList[static_cast<size_t>(i)];
        const std::string which = where + "car " + std::to_string(i);
        if (car.Name.empty()) {
            engine::Log::warning(which + " has no template name");
        } else if (world && !world->assets().exists(GetCarTemplate(i).path)) {
            engine::Log::warning(which + " names the missing template " + GetCarTemplate(i).path);
        }
        if (car.Colours.empty()) engine::Log::warning(which + " has no colours");
    }
}

void ShopCars::Bind(engine::TypeRegistry& registry) {
    registry.asset<ShopCars>("ShopCars").field("DataList", &ShopCars::DataList);
}
