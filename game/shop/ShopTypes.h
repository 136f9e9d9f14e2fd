#pragma once
// Registers the shop's catalogue assets (ShopCars, ShopControls) with the type registry.

void registerShopTypes();
