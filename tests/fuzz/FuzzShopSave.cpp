// The shop's save texts: whatever is stored under "ShopCars" or "ShopControls", Init leaves a
// catalogue with item 0 owned, exactly one item (and one colour per car) in use, and a stored
// record that reads back to itself. The input's first byte picks the catalogue, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/shop/ShopCars.h"
#include "game/shop/ShopControls.h"

namespace {

ShopCars makeCars() {
    ShopCars c;
    for (int i = 0; i < 4; ++i) {
        ShopCarData car;
        car.Name = "Car_" + std::to_string(i);
        for (int k = 0; k < i + 1; ++k)
            car.Colours.emplace_back();
        c.DataList.push_back(car);
    }
    return c;
}

ShopControls makeControls() {
    ShopControls c;
    c.DataList.resize(3);
    return c;
}

template <class Items>
void check(const Items& list) {
    int inUse = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Index != static_cast<int>(i) || list[i].VideoWatched < 0) __builtin_trap();
        inUse += list[i].Used ? 1 : 0;
    }
    if (inUse != 1 || list.front().Lock) __builtin_trap();
}

void checkColours(const ShopCars& c) {
    for (const ShopCarData& car : c.DataList) {
        int inUse = 0;
        for (const ShopColourData& colour : car.Colours)
            inUse += colour.Used ? 1 : 0;
        if (inUse != 1) __builtin_trap();
    }
}

// Init over `text`, then again over what the first Init stored: the second changes nothing.
template <class Catalogue>
void run(engine::PreferenceStore& store, Catalogue (*make)(), const std::string& key, const std::string& text) {
    store.setString(key, text);
    Catalogue first = make();
    first.Init();
    check(first.DataList);
    if constexpr (std::is_same_v<Catalogue, ShopCars>) checkColours(first);
    const std::string written = store.getString(key);
    Catalogue second = make();
    second.Init();
    if (store.getString(key) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<engine::PreferenceStore> store = [] {
        auto s = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(s.get());
        return s;
    }();
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        run(*store, &makeCars, "ShopCars", text);
    } else {
        run(*store, &makeControls, "ShopControls", text);
    }
    return 0;
}
