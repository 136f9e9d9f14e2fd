#pragma once
// Makes the shop's catalogues ready for the game: the first shop page that uses a catalogue
// gives the car catalogue the profile's CarSkin to follow and runs its Init, once per loaded
// catalogue (the game loads each once per process, so Init runs once per process, before the
// first shop screen shows an item). Later pages find it ready and leave its state alone.

class ShopCars;
class ShopControls;

class ShopCatalogues {
public:
    /// Binds the profile's CarSkin and runs Init if it has not run. Null: nothing.
    static void Prepare(ShopCars* cars);
    /// Runs Init if it has not run. Null: nothing.
    static void Prepare(ShopControls* controls);
};
