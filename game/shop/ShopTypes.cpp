/*
 * Binds both shop catalogues to the type registry once; the static flag makes every later call
 * return early.
 */
#include "game/shop/ShopTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/shop/ShopCars.h"
#include "game/shop/ShopControls.h"

void registerShopTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    ShopCars::Bind(registry);
    ShopControls::Bind(registry);
}
