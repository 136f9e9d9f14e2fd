/*
 * Carries an item's state between the asset, the live item and its save record. Load puts a
 * record's Lock over the one the asset gave, and GetSave copies the state back out for the
 * catalogue's Save. Price and required videos stay out of the record, so they come from the asset
 * alone.
 */
#include "game/shop/ShopItemData.h"

#include "engine/core/FieldReader.h"
#include "engine/storage/JsonFields.h"

void ShopItemData::Save::describe(engine::JsonFields& f) {
    f.field("Index", Index);
    f.field("Used", Used);
    f.field("Lock", Lock);
    f.field("VideoWatched", VideoWatched);
    f.field("SubSaves", SubSaves);
}

ShopItemData::Save ShopItemData::GetSave() const {
    Save s;
    s.Index = Index;
    s.Used = Used;
    s.Lock = Lock;
    s.VideoWatched = VideoWatched;
    // SubSaves stays unset here.
    return s;
}

void ShopItemData::Load(const Save& s) {
    Used = s.Used;
    Lock = s.Lock;
    // A damaged save may hold any number; a negative count would show as "-3/2".
    VideoWatched = s.VideoWatched < 0 ? 0 : s.VideoWatched;
}

void readShopItemFields(const engine::FieldReader& r, ShopItemData& out) {
    if (r.has("Index")) engine::readField(r.member("Index"), out.Index);
    if (r.has("Lock")) engine::readField(r.member("Lock"), out.Lock);
    if (r.has("WatchVideo")) engine::readField(r.member("WatchVideo"), out.WatchVideo);
    if (r.has("VideoCount")) engine::readField(r.member("VideoCount"), out.VideoCount);
    if (r.has("Coin")) engine::readField(r.member("Coin"), out.Coin);
    // Checked after the reads, whether or not the member was present: 0 or -2 becomes 1.
    if (out.VideoCount < 1) {
        r.error("VideoCount below 1: the item unlocks on its first video");
        out.VideoCount = 1;
    }
    if (out.Coin < 0) {
        r.error("a negative Coin price: read as 0");
        out.Coin = 0;
    }
}
