#pragma once
// Registers the skin catalogue's data assets (CarSkinTable, VehicleConfig) with their fields.

void registerSkinTypes();
