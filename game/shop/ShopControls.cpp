/*
 * Stores the steering controls through the shared catalogue helpers and looks up the one in use.
 */
#include "game/shop/ShopControls.h"

#include "engine/core/TypeRegistry.h"

void ShopControls::Init() { InitItems(DataList, Name()); }

void ShopControls::Save() { SaveItems(DataList, Name()); }

const ShopControlData* ShopControls::GetCurrentData() const {
    if (DataList.empty()) return nullptr;
    // GetCurrent() gives 0 when none is in use, a valid position only because the list is not
    // empty here.
    return &DataList[static_cast<size_t>(GetCurrent())];
}

void ShopControls::Bind(engine::TypeRegistry& registry) {
    registry.asset<ShopControls>("ShopControls").field("DataList", &ShopControls::DataList);
}
