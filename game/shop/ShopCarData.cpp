/*
 * Saves and restores a car together with its colours and keeps one colour in use. Sub-records are
 * matched to colours by position alone, so reordering Colours in the asset would give saved states
 * to other colours.
 */
#include "game/shop/ShopCarData.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "engine/ui/Image.h"

ShopItemData::Save ShopCarData::GetSave() const {
    Save s = ShopItemData::GetSave();
    // Creates the list even for a car without colours, since Load tells an empty list from a
    // missing one.
    s.SubSaves.emplace();
    for (const ShopColourData& c : Colours) {
        Save sub = c.GetSave();
        sub.SubSaves.emplace();  // written as an empty array, like every item's
        s.SubSaves->push_back(std::move(sub));
    }
    return s;
}

void ShopCarData::Load(const Save& s) {
    ShopItemData::Load(s);
    if (!s.SubSaves) return;
    const std::vector<Save>& subs = *s.SubSaves;
    int current = -1;
    // With 3 sub-records and 5 colours, only colours 0 to 2 load; SetCurrentColour below still
    // rewrites Used on all 5.
    const size_t n = std::min(subs.size(), Colours.size());
    for (size_t i = 0; i < n; ++i) {
        Colours[i].Load(subs[i]);
        // Later hits overwrite earlier ones: if colours 0 and 2 are in use after loading, current
        // ends as 2 and colour 0 is then cleared.
        if (Colours[i].Used) current = static_cast<int>(i);
    }
    SetCurrentColour(current < 0 ? 0 : current);
}

void ShopCarData::SetCurrentColour(int idx) {
    for (size_t i = 0; i < Colours.size(); ++i)
        Colours[i].Used = static_cast<int>(i) == idx;
}

int ShopCarData::GetCurrentColour() const {
    for (size_t i = 0; i < Colours.size(); ++i) {
        if (Colours[i].Used) return static_cast<int>(i);
    }
    // Also the answer for a car without colours, so check for an empty list before indexing with
    // it.
    return 0;
}

void readField(const engine::FieldReader& r, ShopCarData& out) {
    out = ShopCarData{};
    if (!r.isObject()) {
        r.error(
            "expected a car record {\"Name\", \"Icon\", \"Lock\", \"WatchVideo\", \"VideoCount\", \"Coin\", "
            "\"Colours\"}");
        return;
    }
    readShopItemFields(r, out);
    if (r.has("Name")) engine::readField(r.member("Name"), out.Name);
    if (r.has("Icon")) engine::readSpriteName(r.member("Icon"), out.Icon);
    if (r.has("Colours")) engine::readField(r.member("Colours"), out.Colours);
}
