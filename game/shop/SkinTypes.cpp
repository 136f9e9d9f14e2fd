/*
 * Binds the two skin assets to the type registry on the first call; later calls return at once.
 */
#include "game/shop/SkinTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/shop/CarSkinTable.h"
#include "game/shop/VehicleConfig.h"

void registerSkinTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    CarSkinTable::Bind(registry);
    VehicleConfig::Bind(registry);
}
