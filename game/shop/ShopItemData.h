#pragma once
// The common part of every shop item (a car, a colour of a car, a steering control): what the
// asset sets (its place, whether it starts locked, how it unlocks and for what price) and what the
// player changed (in use, videos watched), with the save record that carries the player's part.

#include <optional>
#include <vector>

namespace engine {
class FieldReader;
class JsonFields;
}  // namespace engine

class ShopItemData {
public:
    /// The unit of the stored text: one item's state, in this field order. Colours of a car are
    /// its SubSaves; other items have none (written as an empty array).
    struct Save {
        int Index = 0;
        bool Used = false;
        bool Lock = false;
        int VideoWatched = 0;
        std::optional<std::vector<Save>> SubSaves;

        void describe(engine::JsonFields& f);
        bool operator==(const Save&) const = default;
    };

    virtual ~ShopItemData() = default;

    // From the asset
    int Index = 0;  // position in its list (cars and controls: set by the catalogue's Init)
    // Player state (never in the asset: false and 0 at every launch until a save restores them)
    bool Used = false;  // the item in use
    // From the asset
    bool Lock = true;         // still locked
    bool WatchVideo = false;  // unlocked by rewarded videos instead of coins
    int VideoCount = 1;       // videos needed to unlock
    int Coin = 0;             // price in coins
    // Player state
    int VideoWatched = 0;  // videos watched so far for this item

    /// The item's state as a record without sub-records.
    virtual Save GetSave() const;
    /// Takes Used, Lock and VideoWatched from `s` (never its Index).
    virtual void Load(const Save& s);
};

/// The asset's members of an item: "Index", "Lock", "WatchVideo", "VideoCount", "Coin"; missing
/// members keep the defaults; "Used" and "VideoWatched" are not read from an asset.
void readShopItemFields(const engine::FieldReader& r, ShopItemData& out);
