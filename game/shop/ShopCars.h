#pragma once
// The car catalogue: a data asset {"type": "ShopCars", "fields": {"DataList": [...]}} (the game's
// is "Table/ShopCars"), each car with its colours. Its save record is stored under "ShopCars";
// the car in use is also the profile's CarSkin, which the catalogue sets through CarSkinSetter.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldReader.h"
#include "game/shop/ShopCarData.h"
#include "game/shop/ShopData.h"

class ShopCars : public ShopData {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    static constexpr const char* kAssetPath = "Table/ShopCars";

    std::vector<ShopCarData> DataList;

    /// The store key of the save record.
    std::string Name() const { return "ShopCars"; }

    /// Sets the profile's chosen car to the car in use. The shop sits below the profile, so the
    /// one that prepares the catalogue for the game (ShopCatalogues) gives it this; without it
    /// only the catalogue changes.
    std::function<void(int)> CarSkinSetter;

    int Count() const override { return static_cast<int>(DataList.size()); }
    /// Loads the record under "ShopCars" into the cars and their colours, then rewrites it.
    void Init() override;
    /// Writes every car's record (with its colours) under "ShopCars".
    void Save() override;
    /// Car `idx` in use (an idx outside the list: none), then the profile's CarSkin = GetCurrent().
    void SetCurrent(int idx) override;
    /// Position of the first car in use, or 0.
    int GetCurrent() const { return CurrentIn(DataList); }
    void ResetData() {}

    /// The Lock of car `idx`; true outside the list.
    bool IsLock(int idx) const;
    /// The car's template, "Vehicles/" + its Name (empty outside the list).
    engine::TemplateRef GetCarTemplate(int idx) const;
    engine::TemplateRef GetCurrentCarTemplate() const { return GetCarTemplate(GetCurrent()); }

protected:
    /// Warns about cars without a name or colours, or whose template is missing (pictures are
    /// checked where they are read).
    void onLoaded() override;
};
