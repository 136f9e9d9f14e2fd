// The persistent values over a real preference store: loading, writing through, subscribers and
// the list format.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameFramework/BoolAttrValue.h"
#include "game/GameFramework/IntAttrValue.h"
#include "game/GameFramework/IntListAttrValue.h"
#include "game/GameFramework/StringAttrValue.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

namespace {

// Gives each test its own empty in-memory store and installs it as the shared instance, which is
// how the values under test reach it without being handed a store. Keys can therefore repeat
// between tests.
class AttrValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(store.get());
    }
    // Uninstalls the store while it still exists; the unique_ptr frees it only later, with the
    // fixture, so the shared pointer is not left dangling between tests.
    void TearDown() override { engine::PreferenceStore::setInstance(nullptr); }
    std::unique_ptr<engine::PreferenceStore> store;
};

// Records what subscribers receive.
struct Listener {
    std::vector<int> ints;
    void OnInt(int v) { ints.push_back(v); }
    // The added 1000 tells the two methods apart in one shared list: a value of 3 is recorded as 3
    // by OnInt and as 1003 here.
    void OnOther(int v) { ints.push_back(1000 + v); }
};

}  // namespace

TEST_F(AttrValueTest, InitOnAnEmptyStoreWritesTheDefault) {
    IntAttrValue v("ChestSkinPassed", 100);
    EXPECT_EQ(v.Value(), 0);                         // the zero until Init
    EXPECT_FALSE(store->hasKey("ChestSkinPassed"));  // the constructor does not touch the store
    v.Init();
    EXPECT_EQ(v.Value(), 100);
    // The fallback -7 is neither the zero before Init nor the default 100, so a key that was never
    // written could not pass unnoticed.
    EXPECT_EQ(store->getInt("ChestSkinPassed", -7), 100);
}

TEST_F(AttrValueTest, InitReadsTheStoredValueNotTheDefault) {
    store->setInt("Coins", 42);
    store->setString("UserName", "Ada");
    IntAttrValue coins("Coins", 0);
    StringAttrValue name("UserName", "nobody");
    coins.Init();
    name.Init();
    EXPECT_EQ(coins.Value(), 42);
    EXPECT_EQ(name.Value(), "Ada");
}

TEST_F(AttrValueTest, ABoolStoredAsFiveReadsTrueAndIsWrittenBackAsOne) {
    store->setInt("VibratorEnable", 5);
    BoolAttrValue v("VibratorEnable", false);
    std::vector<bool> seen;
    // Subscribed before Init on purpose: the single true in `seen` shows that loading also
    // notifies, and that subscribers get the bool and not the raw 5.
    v.onChanged.Subscribe(this, "seen", [&](bool b) { seen.push_back(b); });
    v.Init();
    EXPECT_TRUE(v.Value());
    EXPECT_EQ(store->getInt("VibratorEnable", -1), 1);
    EXPECT_EQ(seen, std::vector<bool>{true});
    v.SetValue(false);
    EXPECT_EQ(store->getInt("VibratorEnable", -1), 0);
}

TEST_F(AttrValueTest, BoolDefaultIsUsedOnlyWhenTheKeyIsAbsent) {
    BoolAttrValue t("SoundEnable", true);
    t.Init();
    EXPECT_TRUE(t.Value());
    EXPECT_EQ(store->getInt("SoundEnable", -1), 1);
    store->setInt("SoundEnable", 0);
    // A second Init reads the store again, so the 0 written behind the value's back replaces the
    // true it held.
    t.Init();
    EXPECT_FALSE(t.Value());
}

TEST_F(AttrValueTest, AssigningAnEqualValueStillWritesAndNotifies) {
    IntAttrValue v("Coins", 0);
    v.Init();
    Listener l;
    v.onChanged.Subscribe(&l, &Listener::OnInt);
    store->setInt("Coins", 99);  // shows that the assignment below writes again
    v.SetValue(0);
    EXPECT_EQ(store->getInt("Coins", -1), 0);
    EXPECT_EQ(l.ints, std::vector<int>{0});
    v.SetValue(0);
    EXPECT_EQ(l.ints, (std::vector<int>{0, 0}));
}

TEST_F(AttrValueTest, ChangingDefaultCountsOnlyForTheNextInit) {
    IntAttrValue v("ABTest", 0);
    v.Default = 1;
    EXPECT_EQ(v.Value(), 0);
    v.Init();
    EXPECT_EQ(v.Value(), 1);
    v.Default = 0;  // the key is present now: the default no longer matters
    v.Init();
    EXPECT_EQ(v.Value(), 1);
}

TEST_F(AttrValueTest, SubscribersRunInOrderAndUnsubscribeTakesTheMostRecent) {
    IntAttrValue v("Points", 0);
    v.Init();
    Listener a, b;
    v.onChanged.Subscribe(&a, &Listener::OnInt);
    v.onChanged.Subscribe(&b, &Listener::OnInt);
    v.onChanged.Subscribe(&a, &Listener::OnOther);
    v.onChanged.Subscribe(&a, &Listener::OnInt);  // a second subscription of the same method
    std::vector<int> order;
    // A lambda has no method pointer to be found by, so it is subscribed under an owner address
    // and a name, and both must match to unsubscribe it.
    v.onChanged.Subscribe(&order, "order", [&](int x) { order.push_back(x); });
    v.SetValue(3);
    EXPECT_EQ(a.ints, (std::vector<int>{3, 1003, 3}));
    EXPECT_EQ(b.ints, std::vector<int>{3});

    // Leaves a.OnInt, b.OnInt, a.OnOther and the lambda. The value 4 then gives a {4, 1004}; had
    // the oldest entry been removed instead, a would hold {1004, 4}.
    v.onChanged.Unsubscribe(&a, &Listener::OnInt);    // the most recent one only
    v.onChanged.Unsubscribe(&b, &Listener::OnOther);  // never subscribed: nothing happens
    v.onChanged.Unsubscribe(&order, "another-name");  // other operation: nothing happens
    a.ints.clear();
    b.ints.clear();
    v.SetValue(4);
    EXPECT_EQ(a.ints, (std::vector<int>{4, 1004}));
    EXPECT_EQ(b.ints, std::vector<int>{4});
    EXPECT_EQ(order, (std::vector<int>{3, 4}));
    // Refresh sends the current value again without an assignment, hence the second 4.
    v.Refresh();
    EXPECT_EQ(order, (std::vector<int>{3, 4, 4}));
}

TEST_F(AttrValueTest, AFailingSubscriberIsLoggedAndTheOthersStillRun) {
    testing_support::LogCapture log;
    IntAttrValue v("Score", 0);
    int later = 0;
    // Subscribed first, so the exception is thrown before "later" has its turn; the value must
    // still reach both that subscriber and the store.
    v.onChanged.Subscribe(this, "throws", [](int) { throw std::runtime_error("boom"); });
    v.onChanged.Subscribe(this, "later", [&](int x) { later = x; });
    v.SetValue(8);
    EXPECT_EQ(later, 8);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(store->getInt("Score", 0), 8);
}

TEST_F(AttrValueTest, ListTextIsParsedAndNormalised) {
    struct Case {
        const char* stored;
        std::vector<int> list;
        const char* savedBack;
    };
    // Pieces are split at '|' and trimmed; blank ones are dropped, while text that is no decimal
    // int counts as 0. So "3|abc||  7  |" gives 3, 0, 7. Numbers beyond the int range also become
    // 0 and are not clamped: 2147483648 reads as 0. The minimum is spelled -2147483647 - 1 because
    // 2147483648 itself does not fit an int.
    const Case cases[] = {
        {"3|abc||  7  |", {3, 0, 7}, "3|0|7"},
        {"", {}, ""},
        {"3|12|5", {3, 12, 5}, "3|12|5"},
        {"-4| +6 |\t|   ", {-4, 6}, "-4|6"},
        {"2147483647|2147483648|-2147483648|-2147483649",
         {2147483647, 0, -2147483647 - 1, 0},
         "2147483647|0|-2147483648|0"},
        {"1.5|0x10|+-3|7a", {0, 0, 0, 0}, "0|0|0|0"},
        {"|||", {}, ""},
    };
    for (const Case& c : cases) {
        store->setString("UnlockedSkin", c.stored);
        // The default "9" must never show up in a result: the key is present in every case, even
        // when its text is empty.
        IntListAttrValue v("UnlockedSkin", "9");
        v.Init();
        EXPECT_EQ(v.Value(), c.list) << c.stored;
        // Init itself saves the cleaned text, with no Save call. The fallback "?" keeps a missing
        // key distinct from a stored empty string.
        EXPECT_EQ(store->getString("UnlockedSkin", "?"), c.savedBack) << c.stored;
    }
}

TEST_F(AttrValueTest, ListDefaultAppliesOnlyWithoutTheKey) {
    IntListAttrValue v("UnlockedSkin", "1|2");
    EXPECT_TRUE(v.Value().empty());
    v.Init();
    EXPECT_EQ(v.Value(), (std::vector<int>{1, 2}));
    // Clear saves an empty text and does not remove the key; that is why the next Init yields an
    // empty list and not 1, 2.
    v.Clear();
    EXPECT_EQ(store->getString("UnlockedSkin", "?"), "");
    v.Init();  // the key is present and empty: no default
    EXPECT_TRUE(v.Value().empty());
}

TEST_F(AttrValueTest, ListOperationsSaveAndNotify) {
    IntListAttrValue v("UnlockedSkin", "4|2|4|1|2");
    std::vector<std::vector<int>> seen;
    v.onChanged.Subscribe(this, "seen", [&](const std::vector<int>& l) { seen.push_back(l); });
    v.Init();
    // The first occurrence of each number stays in its place: 4, 2, 4, 1, 2 becomes 4, 2, 1.
    v.RemoveDuplicate();
    EXPECT_EQ(v.Value(), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(store->getString("UnlockedSkin", "?"), "4|2|1");

    v.Remove(9);  // absent: the list stays, yet it is saved and the subscribers hear of it
    // Spoils the stored text so that the second Remove(9) must write again to restore it, although
    // the list does not change.
    store->setString("UnlockedSkin", "stale");
    v.Remove(9);
    EXPECT_EQ(store->getString("UnlockedSkin", "?"), "4|2|1");
    v.Remove(2);
    v.Add(-3);
    EXPECT_EQ(store->getString("UnlockedSkin", "?"), "4|1|-3");
    // One notification each from Init, RemoveDuplicate, the two Remove(9) calls, Remove(2) and
    // Add(-3).
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.back(), (std::vector<int>{4, 1, -3}));
}

TEST_F(AttrValueTest, AssigningAListNotifiesButWritesOnlyAtSave) {
    IntListAttrValue v("UnlockedSkin", "");
    v.Init();
    int calls = 0;
    v.onChanged.Subscribe(this, "count", [&](const std::vector<int>&) { ++calls; });
    // Unlike the int value, whose SetValue writes through, a list assigned as a whole reaches the
    // store only with Save, which notifies a second time.
    v.SetValue({5, 6});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->getString("UnlockedSkin", "?"), "");
    v.Save();
    EXPECT_EQ(store->getString("UnlockedSkin", "?"), "5|6");
    EXPECT_EQ(calls, 2);
}

TEST_F(AttrValueTest, ValuesSurviveReopeningTheStoreFile) {
    // The process id keeps runs at the same time out of each other's directory, and remove_all
    // clears what an earlier run with the same id left behind.
    auto dir = std::filesystem::temp_directory_path() / ("twofold-attr-reopen-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Lives only in this block, so the first store is closed before the same directory is
        // opened again and the values below must come from the file.
        auto disk = engine::PreferenceStore::open(dir);
        engine::PreferenceStore::setInstance(disk.get());
        IntAttrValue coins("Coins", 0);
        IntListAttrValue list("UnlockedSkin", "");
        coins.Init();
        list.Init();
        coins.SetValue(17);
        list.Add(3);
        list.Add(12);
    }
    auto disk = engine::PreferenceStore::open(dir);
    // The values use whichever store is installed, so the reopened one has to be in place before
    // they call Init.
    engine::PreferenceStore::setInstance(disk.get());
    IntAttrValue coins("Coins", 0);
    IntListAttrValue list("UnlockedSkin", "");
    coins.Init();
    list.Init();
    EXPECT_EQ(coins.Value(), 17);
    EXPECT_EQ(list.Value(), (std::vector<int>{3, 12}));
    // Puts the fixture's store back before the local one is destroyed at the end of the test.
    engine::PreferenceStore::setInstance(store.get());
    std::filesystem::remove_all(dir);
}

namespace {
// A component that listens to the coin value and forgets to unsubscribe.
class CoinCounter : public engine::Component {
public:
    // Starts at -1, which no test assigns, so a callback that never ran can be told from a real
    // coin value.
    int last = -1;
    void OnCoins(int v) { last = v; }
};
}  // namespace

TEST_F(AttrValueTest, ADestroyedComponentThatStillListensIsSkipped) {
    testing_support::SceneTestContext ctx;
    IntAttrValue coins("Coins", 0);
    coins.Init();
    engine::GameObject* o = ctx.world().createObject("Counter");
    CoinCounter* counter = o->addComponent<CoinCounter>();
    coins.onChanged.Subscribe(counter, &CoinCounter::OnCoins);
    coins.SetValue(3);
    EXPECT_EQ(counter->last, 3);
    ctx.world().destroy(o);
    ctx.frames(1);      // gone at the end of the frame
    coins.SetValue(4);  // must not reach the freed component
    // The dead subscription is not just passed over: by now it has left the list.
    EXPECT_EQ(coins.onChanged.Count(), 0);
}
