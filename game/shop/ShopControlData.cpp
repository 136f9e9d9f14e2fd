/*
 * Reads one steering control from its JSON record, the fields common to shop items first and then
 * its three pictures.
 */
#include "game/shop/ShopControlData.h"

#include "engine/core/FieldReader.h"
#include "engine/ui/Image.h"

void readField(const engine::FieldReader& r, ShopControlData& out) {
    out = ShopControlData{};
    if (!r.isObject()) {
        r.error(
            "expected a control record {\"Lock\", \"WatchVideo\", \"VideoCount\", \"Coin\", \"SteerWheel\", "
            "\"GearRail\", \"GearStick\"}");
        return;
    }
    readShopItemFields(r, out);
    // Each picture is optional by itself; one the record omits keeps the empty path from the reset
    // above.
    if (r.has("SteerWheel")) engine::readSpriteName(r.member("SteerWheel"), out.SteerWheel);
    if (r.has("GearRail")) engine::readSpriteName(r.member("GearRail"), out.GearRail);
    if (r.has("GearStick")) engine::readSpriteName(r.member("GearStick"), out.GearStick);
}
