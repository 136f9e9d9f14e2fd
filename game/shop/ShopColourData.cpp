/*
 * Reads one colour of a car from its JSON record, the fields common to shop items first.
 */
#include "game/shop/ShopColourData.h"

#include "engine/render/Material.h"
#include "engine/ui/Image.h"

void readField(const engine::FieldReader& r, ShopColourData& out) {
    // Starts from defaults, so a rejected record leaves a default colour, not the old one.
    out = ShopColourData{};
    if (!r.isObject()) {
        r.error(
            "expected a colour record {\"Index\", \"Lock\", \"WatchVideo\", \"VideoCount\", \"Coin\", \"Icon\", "
            "\"Mat1\"}");
        return;
    }
    readShopItemFields(r, out);
    if (r.has("Icon")) engine::readSpriteName(r.member("Icon"), out.Icon);
    if (r.has("Mat1")) engine::readField(r.member("Mat1"), out.Mat1);
}
