#include "game/screens/ShopCatalogues.h"

#include "game/profile/Game.h"
#include "game/shop/ShopCars.h"
#include "game/shop/ShopControls.h"

void ShopCatalogues::Prepare(ShopCars* cars) {
    if (!cars) return;
    // The profile is looked up at each change: the locator may have made a new one since.
    if (!cars->CarSkinSetter) cars->CarSkinSetter = [](int idx) { GGame::Game::User().CarSkin.SetValue(idx); };
    if (!cars->IsInited()) cars->Init();
}

void ShopCatalogues::Prepare(ShopControls* controls) {
    if (controls && !controls->IsInited()) controls->Init();
}
