// The shop catalogues' save records: the stored text, merging it with the catalogue at Init, and
// what happens to texts that are not saves.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/GameStatics.h"
#include "game/profile/User.h"
#include "game/shop/ShopCars.h"
#include "game/shop/ShopControls.h"
#include "tests/support/LogCapture.h"

namespace {

// The tests drive ShopControls and ShopCars through an in-memory preference store installed as the
// global instance. A catalogue is built by hand as its asset would give it, a text is put under
// its key, and Init merges the two, settles which item is in use and writes the full record back.
// The results are read from the list's fields and from the stored text. The store has to be
// installed before Init, and tests that loop over several texts install a new one each round so
// that no save reaches the next.
class ShopCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GGame::GameStatics::Reset();
        store = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(store.get());
    }
    void TearDown() override {
        GGame::GameStatics::Reset();
        // Clears the raw pointer before the fixture's unique_ptr destroys the store it points to.
        engine::PreferenceStore::setInstance(nullptr);
    }

    // `n` controls, every one locked in the asset except those in `open`.
    static ShopControls controls(int n, std::vector<int> open = {}) {
        ShopControls c;
        for (int i = 0; i < n; ++i) {
            ShopControlData d;
            d.Index = 40 + i;  // Init puts the position in
            // With n = 4 and open = {2} the asset's locks are true, true, false, true. Item 0 is
            // locked here too, so finding it unlocked later shows that Init opened it.
            d.Lock = std::find(open.begin(), open.end(), i) == open.end();
            d.Coin = 100 * i;
            c.DataList.push_back(d);
        }
        return c;
    }
    // `colours[i]` colours on car i; every car and colour locked in the asset but the first.
    static ShopCars cars(std::vector<int> colours) {
        ShopCars c;
        // cars({2, 1}) gives car 0 the colours 0 and 1, and car 1 only colour 0. The first colour
        // of a locked car is unlocked all the same.
        for (size_t i = 0; i < colours.size(); ++i) {
            ShopCarData car;
            car.Name = "Car_" + std::to_string(i);
            car.Lock = i > 0;
            for (int k = 0; k < colours[i]; ++k) {
                ShopColourData colour;
                colour.Index = k;
                colour.Lock = k > 0;
                car.Colours.push_back(colour);
            }
            c.DataList.push_back(car);
        }
        return c;
    }
    // Collects every entry in use, so comparing with a one-element list also proves that no second
    // entry is marked. It reports the Index field, which equals the position only after Init;
    // before that the controls count from 40.
    static std::vector<int> used(const ShopControls& c) {
        std::vector<int> out;
        for (const ShopControlData& d : c.DataList)
            if (d.Used) out.push_back(d.Index);
        return out;
    }
    static std::vector<bool> locks(const ShopControls& c) {
        std::vector<bool> out;
        for (const ShopControlData& d : c.DataList)
            out.push_back(d.Lock);
        return out;
    }

    std::unique_ptr<engine::PreferenceStore> store;
};

}  // namespace

TEST_F(ShopCatalogueTest, TheSaveTextIsWrittenByteForByte) {
    ShopControls c = controls(2);
    c.Init();
    // Comparing the whole string fixes the order of the members, the absence of spaces and the
    // empty SubSaves list. Item 0 was locked with index 40 in the asset and is saved as index 0,
    // unlocked and in use.
    EXPECT_EQ(store->getString("ShopControls"),
              "{\"Datas\":[{\"Index\":0,\"Used\":true,\"Lock\":false,\"VideoWatched\":0,\"SubSaves\":[]},"
              "{\"Index\":1,\"Used\":false,\"Lock\":true,\"VideoWatched\":0,\"SubSaves\":[]}]}");

    // The same text stored before Init reads back to itself.
    const std::string example = store->getString("ShopControls");
    // A new catalogue is needed because `c` already carries the merged state. This one has only
    // the asset's values, so the equal text must come from reading the save.
    ShopControls again = controls(2);
    store->setString("ShopControls", example);
    again.Init();
    EXPECT_EQ(store->getString("ShopControls"), example);
}

TEST_F(ShopCatalogueTest, ACarSaveCarriesItsColours) {
    ShopCars c = cars({2, 1});
    c.Init();
    // Colours use the same record shape, nested one level down. Each car has a colour in use of
    // its own, so car 1 marks its colour 0 although the car itself is locked and not in use.
    EXPECT_EQ(store->getString("ShopCars"),
              "{\"Datas\":[{\"Index\":0,\"Used\":true,\"Lock\":false,\"VideoWatched\":0,\"SubSaves\":["
              "{\"Index\":0,\"Used\":true,\"Lock\":false,\"VideoWatched\":0,\"SubSaves\":[]},"
              "{\"Index\":1,\"Used\":false,\"Lock\":true,\"VideoWatched\":0,\"SubSaves\":[]}]},"
              "{\"Index\":1,\"Used\":false,\"Lock\":true,\"VideoWatched\":0,\"SubSaves\":["
              "{\"Index\":0,\"Used\":true,\"Lock\":false,\"VideoWatched\":0,\"SubSaves\":[]}]}]}");
}

// Saves merged into a catalogue of four controls of which the asset leaves item 2 unlocked.
TEST_F(ShopCatalogueTest, InitMergesTheSaveIntoTheCatalogue) {
    // Builds an entry without an Index, so these saves can only be matched to the items by
    // position. item(true, false, 2) gives {"Used":true,"Lock":false,"VideoWatched":2}.
    auto item = [](bool used, bool lock, int videos = 0) {
        return "{\"Used\":" + std::string(used ? "true" : "false") + ",\"Lock\":" + (lock ? "true" : "false") +
               ",\"VideoWatched\":" + std::to_string(videos) + "}";
    };
    struct Case {
        const char* name;
        std::string stored;  // "" : no key at all
        std::vector<int> used;
        std::vector<bool> locks;
        int videosOf1;
    };
    // A stored entry decides its item's lock and an item without one keeps the asset's, while item
    // 0 ends up unlocked in every case. In the shorter save items 0 and 1 are stored unlocked,
    // item 2 is open in the asset and item 3 stays locked: false, false, false, true. The longer
    // save locks item 2 again although the asset leaves it open, and its fifth entry, marked in
    // use, does not count.
    const Case cases[] = {
        {"first launch", "", {0}, {false, true, false, true}, 0},
        {"first entry locked is still owned",
         "{\"Datas\":[" + item(true, true) + "]}",
         {0},
         {false, true, false, true},
         0},
        {"entries 1 and 3 in use: 3",
         "{\"Datas\":[" + item(false, false) + "," + item(true, false) + "," + item(false, false) + "," +
             item(true, false) + "]}",
         {3},
         {false, false, false, false},
         0},
        {"shorter save: the rest keep the asset's lock",
         "{\"Datas\":[" + item(false, false) + "," + item(true, false, 2) + "]}",
         {1},
         {false, false, false, true},
         2},
        {"longer save: the extra entries are ignored",
         "{\"Datas\":[" + item(true, false) + "," + item(false, true) + "," + item(false, true) + "," +
             item(false, true) + "," + item(true, false) + "]}",
         {0},
         {false, true, true, true},
         0},
        {"no entry in use: item 0",
         "{\"Datas\":[" + item(false, false) + "," + item(false, false) + "]}",
         {0},
         {false, false, false, true},
         0},
        {"an empty record", "{}", {0}, {false, true, false, true}, 0},
        {"members not in the format are ignored",
         "{\"Datas\":[{\"Used\":true,\"Colour\":\"red\"}],\"V\":2}",
         {0},
         {false, true, false, true},
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        store = engine::PreferenceStore::openInMemory();
        // The instance is a raw pointer to a store the fixture owns, so it has to be set again
        // after each replacement and before anything reads a preference.
        engine::PreferenceStore::setInstance(store.get());
        // The first launch has no key at all; an empty text under the key is a separate test
        // further down.
        if (!k.stored.empty()) store->setString("ShopControls", k.stored);
        ShopControls c = controls(4, {2});
        c.Init();
        EXPECT_EQ(used(c), k.used);
        EXPECT_EQ(locks(c), k.locks);
        EXPECT_EQ(c.DataList[1].VideoWatched, k.videosOf1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.DataList[static_cast<size_t>(i)].Index, i);
        // The key holds the full record of the catalogue afterwards.
        ShopData::SaveData stored = ShopData::ParseSave("ShopControls", store->getString("ShopControls"));
        ASSERT_EQ(stored.Datas.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const ShopItemData::Save& s = stored.Datas[static_cast<size_t>(i)];
            EXPECT_EQ(s.Index, i);
            EXPECT_EQ(s.Lock, k.locks[static_cast<size_t>(i)]);
            // Every case expects exactly one item in use, so front() is valid and all other
            // entries must be unmarked.
            EXPECT_EQ(s.Used, i == k.used.front());
        }
    }
}

TEST_F(ShopCatalogueTest, CarColoursMergeFromTheSubRecords) {
    struct Case {
        const char* name;
        const char* stored;
        int colour;               // the colour in use afterwards
        std::vector<bool> locks;  // of the first car's three colours
    };
    // A sub-record without a Lock member reads as unlocked, while a colour without a sub-record
    // keeps the asset's lock. With [{}, {"Used":true}] colours 0 and 1 are therefore open, colour
    // 2 stays locked and colour 1 is in use.
    const Case cases[] = {
        {"an empty SubSaves: colour 0", "{\"Datas\":[{\"Used\":true,\"SubSaves\":[]}]}", 0, {false, true, true}},
        {"the last colour in use wins",
         "{\"Datas\":[{\"Used\":true,\"SubSaves\":[{\"Used\":true},{\"Used\":false,\"Lock\":false},{\"Used\":true}]}]}",
         2,
         {false, false, false}},
        {"fewer sub-records: the rest keep the asset's",
         "{\"Datas\":[{\"Used\":true,\"SubSaves\":[{},{\"Used\":true}]}]}",
         1,
         {false, false, true}},
        {"no SubSaves: the colours stay, colour 0 on", "{\"Datas\":[{\"Used\":true}]}", 0, {false, true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        store = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(store.get());
        store->setString("ShopCars", k.stored);
        ShopCars c = cars({3, 2});
        c.Init();
        const ShopCarData& car = c.DataList[0];
        EXPECT_EQ(car.GetCurrentColour(), k.colour);
        // Counted separately because GetCurrentColour gives a single index and would not reveal a
        // second colour still marked.
        int inUse = 0;
        for (size_t i = 0; i < car.Colours.size(); ++i) {
            inUse += car.Colours[i].Used ? 1 : 0;
            EXPECT_EQ(car.Colours[i].Lock, k.locks[i]) << i;
            EXPECT_EQ(car.Colours[i].Index, static_cast<int>(i));  // from the asset
        }
        EXPECT_EQ(inUse, 1);
        // The second car, which the save does not mention, starts with its colour 0.
        EXPECT_TRUE(c.DataList[1].Colours[0].Used);
    }
}

TEST_F(ShopCatalogueTest, TextsThatAreNotSavesAreLoggedOnceAndReplaced) {
    // These are broken JSON, roots that are not objects, and members of the wrong type. One bad
    // member rejects the whole text: in the last one item 1 is stored unlocked, yet the SubSaves
    // beside it is no list, and item 1 is expected to stay locked. The text with two wrong Lock
    // values still gives a single error.
    const char* texts[] = {
        "not json at all",
        "{\"Datas\":[{\"Index\":0,",
        "[1,2,3]",
        "\"Datas\"",
        "{\"Datas\":5}",
        "{\"Datas\":[1,2]}",
        "{\"Datas\":[{\"Lock\":\"no\"},{\"Lock\":\"no\"}]}",
        "{\"Datas\":[{\"Used\":1}]}",
        "{\"Datas\":[{},{\"Lock\":false,\"SubSaves\":{}}]}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        store = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(store.get());
        store->setString("ShopControls", text);
        // Made anew for each text and before Init, so the counts below belong to this text alone.
        testing_support::LogCapture log;
        ShopControls c = controls(3);
        c.Init();
        // One error in total and one line naming the key: together they rule out a second error
        // about something else.
        EXPECT_EQ(log.errors(), 1);
        EXPECT_EQ(log.count("shop save \"ShopControls\""), 1);
        EXPECT_EQ(used(c), std::vector<int>{0});
        EXPECT_EQ(locks(c), (std::vector<bool>{false, true, true}));
        // The key now holds the same record a fresh start writes, so the rejected text is gone.
        EXPECT_EQ(store->getString("ShopControls"),
                  "{\"Datas\":[{\"Index\":0,\"Used\":true,\"Lock\":false,\"VideoWatched\":0,\"SubSaves\":[]},"
                  "{\"Index\":1,\"Used\":false,\"Lock\":true,\"VideoWatched\":0,\"SubSaves\":[]},"
                  "{\"Index\":2,\"Used\":false,\"Lock\":true,\"VideoWatched\":0,\"SubSaves\":[]}]}");
    }
}

TEST_F(ShopCatalogueTest, AMissingOrEmptyTextIsAFreshStartWithoutALogLine) {
    // A blank text and a JSON null count as having no save, unlike the other non-object roots
    // above, which are logged as errors.
    for (const char* text : {"", "   ", "null"}) {
        SCOPED_TRACE(text);
        store = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(store.get());
        store->setString("ShopControls", text);
        testing_support::LogCapture log;
        ShopControls c = controls(2);
        c.Init();
        EXPECT_EQ(log.errors(), 0);
        EXPECT_EQ(used(c), std::vector<int>{0});
    }
}

TEST_F(ShopCatalogueTest, SetCurrentOutsideTheListLeavesNoneInUse) {
    ShopControls c = controls(3, {1});
    c.Init();
    c.SetCurrent(1);
    EXPECT_EQ(used(c), std::vector<int>{1});
    EXPECT_EQ(c.GetCurrent(), 1);
    EXPECT_EQ(c.GetCurrentData(), &c.DataList[1]);
    // The old mark is cleared although no item takes it over. GetCurrent then answers 0, so a 0
    // from it does not prove that item 0 is in use.
    c.SetCurrent(7);
    EXPECT_TRUE(used(c).empty());
    EXPECT_EQ(c.GetCurrent(), 0);
    c.SetCurrent(-1);
    EXPECT_TRUE(used(c).empty());

    // Colours follow the same rule: no mark for an index outside the list, and 0 as the current
    // colour.
    ShopCarData car = cars({2}).DataList[0];
    car.SetCurrentColour(5);
    EXPECT_FALSE(car.Colours[0].Used || car.Colours[1].Used);
    EXPECT_EQ(car.GetCurrentColour(), 0);
}

TEST_F(ShopCatalogueTest, TheCarInUseIsTheProfilesCarSkinAndChoosingItIsNotSaved) {
    User user;
    store->setString("ShopCars", "{\"Datas\":[{},{\"Used\":true,\"Lock\":false},{\"Lock\":true}]}");
    ShopCars c = cars({1, 1, 1});
    // Has to be set before Init, because Init already passes the car in use on: the save marks car
    // 1, and the profile's CarSkin becomes 1 with no call to SetCurrent.
    c.CarSkinSetter = [&user](int v) { user.CarSkin.SetValue(v); };
    c.Init();
    EXPECT_EQ(user.CarSkin.Value(), 1);
    EXPECT_EQ(store->getInt("CarSkin", -1), 1);
    const std::string saved = store->getString("ShopCars");
    // Only the profile value follows at once; the catalogue's text still names car 1.
    c.SetCurrent(0);
    EXPECT_EQ(user.CarSkin.Value(), 0);
    EXPECT_EQ(store->getString("ShopCars"), saved);  // stored with the next save
    EXPECT_TRUE(c.IsLock(2));
    EXPECT_FALSE(c.IsLock(1));
    // Positions outside the three cars read as locked, and the template reference for such a
    // position is invalid.
    EXPECT_TRUE(c.IsLock(3));
    EXPECT_TRUE(c.IsLock(-1));
    EXPECT_EQ(c.GetCarTemplate(1).path, "Vehicles/Car_1");
    EXPECT_EQ(c.GetCurrentCarTemplate().path, "Vehicles/Car_0");
    EXPECT_FALSE(c.GetCarTemplate(3).valid());
}

TEST_F(ShopCatalogueTest, ANegativeVideoCountInASaveReadsAsNone) {
    store->setString("ShopControls", "{\"Datas\":[{},{\"VideoWatched\":-4}]}");
    ShopControls c = controls(2);
    c.Init();
    // The merge raises a negative count to 0; a positive one, such as the 2 in the shorter save
    // above, is kept.
    EXPECT_EQ(c.DataList[1].VideoWatched, 0);
}
