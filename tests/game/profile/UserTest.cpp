// The player profile and the service locator over a real preference store.

#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/GameStatics.h"
#include "game/profile/AttrName.h"
#include "game/profile/Game.h"
#include "game/profile/User.h"
#include "tests/support/LogCapture.h"

namespace {
// Checks how the player profile and the service locator behave over an in-memory preference store,
// so nothing is left on disk between tests. Each test starts with the game statics reset and a
// fresh store installed as the process-wide instance; a User built after that loads from this
// store and writes back to it. Tests therefore change the store directly to show when the profile
// reads it and when it keeps what it already holds.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        GGame::GameStatics::Reset();
        store = engine::PreferenceStore::openInMemory();
        engine::PreferenceStore::setInstance(store.get());
    }
    void TearDown() override {
        // The statics go while the store is still installed; the fixture's pointer frees the store
        // only after the instance has been cleared.
        GGame::GameStatics::Reset();
        engine::PreferenceStore::setInstance(nullptr);
    }
    std::unique_ptr<engine::PreferenceStore> store;
};
}  // namespace

TEST_F(UserTest, AFirstLaunchWritesEveryKeyWithItsDefault) {
    User user;
    struct Int {
        const char* key;
        int value;
    };
    for (Int e :
         {Int{"Keys", 0}, Int{"Coins", 0}, Int{"Points", 0}, Int{"SkinRewardToPlayed", -1}, Int{"ChestSkinPassed", 100},
          Int{"PlayCount", 0}, Int{"NoAds", 0}, Int{"IsNeedTutorials", 1}, Int{"VibratorEnable", 1},
          Int{"SoundEnable", 1}, Int{"Score", 0}, Int{"BestScore", 0}, Int{"LastSkinRewardLevel", 0},
          Int{"LevelPlayNew", 0}, Int{"LevelFailNew", 0}, Int{"CarSkin", 0}, Int{"LevelNum", 1}}) {
        // Presence is checked first because getInt falls back to 12345 for a missing key. That
        // fallback equals none of the defaults, so it cannot hide a missing entry.
        ASSERT_TRUE(store->hasKey(e.key)) << e.key;
        EXPECT_EQ(store->getInt(e.key, 12345), e.value) << e.key;
    }
    ASSERT_TRUE(store->hasKey("UserName"));
    EXPECT_EQ(store->getString("UserName", "?"), "");
    // The 17 integers above plus UserName make 18, so a key added to the profile must be added
    // here too.
    EXPECT_EQ(store->entries().size(), 18u);
    EXPECT_EQ(user.LevelNum(), 1);
    EXPECT_TRUE(user.SoundEnable.Value());
    EXPECT_FALSE(user.IsNoAds.Value());
}

TEST_F(UserTest, StoredValuesAreLoadedAndInitReloadsThem) {
    store->setInt("LevelNum", 7);
    store->setInt("Coins", 250);
    store->setInt("SoundEnable", 0);
    User user;
    EXPECT_EQ(user.LevelNum(), 7);
    EXPECT_EQ(user.Coins.Value(), 250);
    EXPECT_FALSE(user.SoundEnable.Value());
    // Written behind the live profile's back: only the Init call below can bring 9 and 3 into it.
    store->setInt("Coins", 9);
    store->setInt("LevelNum", 3);
    user.Init();
    EXPECT_EQ(user.Coins.Value(), 9);
    EXPECT_EQ(user.LevelNum(), 3);
}

TEST_F(UserTest, LevelNumIsWrittenAtOnce) {
    User user;
    user.SetLevelNum(12);
    // The fallback 0 lies outside the valid levels, so a write that never happened fails here.
    EXPECT_EQ(store->getInt("LevelNum", 0), 12);
    EXPECT_EQ(user.LevelNum(), 12);
}

TEST_F(UserTest, GameMakesTheProfileOnceAndKeepsIt) {
    User& first = GGame::Game::User();
    first.Coins.SetValue(5);
    store->setInt("Coins", 77);  // a second construction would load this
    User& second = GGame::Game::User();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Coins.Value(), 5);
    GGame::Singleton<User>::Destroy();  // the locator keeps its own reference
    EXPECT_EQ(&GGame::Game::User(), &first);
    EXPECT_EQ(&GGame::Game::LevelManager(), &GGame::Game::LevelManager());
}

TEST_F(UserTest, GameMakesTheEventManagerAtItsFirstUseAndKeepsIt) {
    EventManager& bus = GGame::Game::EventManager();
    EXPECT_EQ(GGame::Singleton<EventManager>::Instance().get(), &bus);
    EXPECT_TRUE(bus.allEvents.contains("EventName.Test"));
    EXPECT_EQ(&GGame::Game::EventManager(), &bus);
}

TEST_F(UserTest, ModuleFlags) {
    EXPECT_FALSE(GGame::Game::IsAllModuleInited());
    GGame::Game::SetIsAnalysisInited(true);
    EXPECT_FALSE(GGame::Game::IsAllModuleInited());
    GGame::Game::SetIsAdsInited(true);
    EXPECT_TRUE(GGame::Game::IsAllModuleInited());
}

// Needs no fixture, since it compares constants and touches neither store nor statics.
TEST(AttrName, ConstantsEqualTheirNames) {
    EXPECT_STREQ(AttrName::UserName, "UserName");
    EXPECT_STREQ(AttrName::OfflineLevel, "OfflineLevel");
    EXPECT_STREQ(AttrName::IsNeedTutorials, "IsNeedTutorials");
}

TEST_F(UserTest, LevelNumStaysWithinOneToItsMaximum) {
    struct Case {
        int stored;
        int kept;
        bool logged;
    };
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before
    // the minus applies. The maximum itself and 42 are in range and must log nothing.
    for (const Case& c :
         {Case{2147483647, User::kMaxLevelNum, true}, Case{2000000, User::kMaxLevelNum, true}, Case{0, 1, true},
          Case{-2147483647 - 1, 1, true}, Case{User::kMaxLevelNum, User::kMaxLevelNum, false}, Case{42, 42, false}}) {
        // A new capture per case keeps an earlier case's message from counting for this one.
        testing_support::LogCapture log;
        store->setInt("LevelNum", c.stored);
        User user;
        EXPECT_EQ(user.LevelNum(), c.kept) << c.stored;
        // The corrected number must reach the store as well: 2000000 is replaced there by the
        // maximum.
        EXPECT_EQ(store->getInt("LevelNum", 0), c.kept) << c.stored;
        EXPECT_EQ(log.contains("stored LevelNum " + std::to_string(c.stored) + " is outside 1..1000000"), c.logged)
            << c.stored;
    }
    // A win at the last level keeps it.
    User user;
    user.SetLevelNum(User::kMaxLevelNum);
    user.SetLevelNum(user.LevelNum() + 1);
    EXPECT_EQ(user.LevelNum(), User::kMaxLevelNum);
    EXPECT_EQ(store->getInt("LevelNum", 0), User::kMaxLevelNum);
}
