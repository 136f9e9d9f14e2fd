// The local event store over real SQLite files.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "services/analytics/AnalyticsEventStore.h"
#include "tests/support/LogCapture.h"

namespace {
// Gives a path that does not exist yet: leftovers are removed but nothing is created. The
// missing-store test depends on that, and tests that plant a file first must create the folder
// themselves. The process id keeps test programs running side by side out of each other's folders.
std::filesystem::path scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("twofold-eventstore-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}
// Derives the game time from the sequence number, so event 2 has time 1.0 and a mixed-up row shows
// in either value.
services::AnalyticsEventStore::Event event(std::int64_t seq, const std::string& kind) {
    return {"s1", seq, 0.5 * static_cast<double>(seq), kind, "{\"event\":\"" + kind + "\"}"};
}
}  // namespace

TEST(AnalyticsEventStore, KeepsEventsInOrderAcrossReopening) {
    auto dir = scratch("order");
    {
        // The inner block closes this store before the next open, so the events read later must
        // have come from the file.
        auto store = services::AnalyticsEventStore::open(dir);
        EXPECT_EQ(store->filePath(), dir / "analytics.sqlite");
        ASSERT_TRUE(store->append({event(1, "design"), event(2, "progression")}));
        ASSERT_TRUE(store->append({event(3, "ad")}));
    }
    auto store = services::AnalyticsEventStore::open(dir);
    ASSERT_TRUE(store->append({event(4, "resource")}));
    auto all = store->readAll();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].kind, "design");
    EXPECT_EQ(all[3].kind, "resource");
    EXPECT_EQ(all[2].seq, 3);
    EXPECT_DOUBLE_EQ(all[1].gameTime, 1.0);
    EXPECT_EQ(all[1].fields, "{\"event\":\"progression\"}");
    EXPECT_EQ(all[1].session, "s1");

    std::string why;
    // The writing store is still open here, so the reader has to work beside it.
    auto reader = services::AnalyticsEventStore::openForReading(dir, why);
    ASSERT_NE(reader, nullptr) << why;
    EXPECT_EQ(reader->readAll().size(), 4u);
}

TEST(AnalyticsEventStore, AFileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarts) {
    auto dir = scratch("corrupt");
    std::filesystem::create_directories(dir);
    // A SQLite file begins with a fixed header text, which this content lacks, so the file is
    // refused as a database.
    std::ofstream(dir / "analytics.sqlite") << "this is not a database, just some text that fills a page......";
    testing_support::LogCapture log;
    auto store = services::AnalyticsEventStore::open(dir);
    EXPECT_TRUE(log.contains("moved aside"));
    ASSERT_TRUE(store->append({event(1, "design")}));
    EXPECT_EQ(store->readAll().size(), 1u);
    int aside = 0;
    // rfind with position 0 matches only at the start of the name, and each match adds one. The
    // live database and its side files lack the ".corrupt-" part and are not counted.
    for (const auto& f : std::filesystem::directory_iterator(dir))
        aside += f.path().filename().string().rfind("analytics.sqlite.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST(AnalyticsEventStore, ReadingWithoutAStoreSaysSo) {
    std::string why;
    EXPECT_EQ(services::AnalyticsEventStore::openForReading(scratch("none"), why), nullptr);
    EXPECT_NE(why.find("no event store"), std::string::npos);
}

TEST(AnalyticsEventStore, AFolderThatCannotHoldADatabaseKeepsEventsInMemory) {
    auto dir = scratch("blocked");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "a file where the data folder should be";
    // The store's folder is now a regular file, so no database can be created beneath it. Opening
    // still returns a usable store, which takes and returns events without a file.
    dir /= "file";
    testing_support::LogCapture log;
    auto store = services::AnalyticsEventStore::open(dir);
    EXPECT_TRUE(log.contains("kept in memory"));
    ASSERT_TRUE(store->append({event(1, "design")}));
    EXPECT_EQ(store->readAll().size(), 1u);
}

TEST(AnalyticsEventStore, OnlyADamagedFileIsSetAsideAndTheMessageSaysWhatHappened) {
    auto countAside = [](const std::filesystem::path& dir) {
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator(dir))
            n += f.path().filename().string().rfind("analytics.sqlite.corrupt-", 0) == 0;
        return n;
    };
    // A healthy store locked by another process: busy, not damaged. It stays, with its events.
    auto dir = scratch("locked");
    {
        auto store = services::AnalyticsEventStore::open(dir);
        ASSERT_TRUE(store->append({event(1, "design"), event(2, "ad")}));
    }
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "analytics.sqlite").string().c_str(), &other), SQLITE_OK);
        // The locking mode is set before the transaction begins, because in write-ahead mode BEGIN
        // EXCLUSIVE alone would still let other connections read. SQLite locks work between
        // connections, so a second one in this process stands in for another process.
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        testing_support::LogCapture log;
        auto store = services::AnalyticsEventStore::open(dir);
        EXPECT_TRUE(log.contains("database is locked")) << "the real error";
        EXPECT_TRUE(log.contains("the file is left as it is and events are kept in memory only"));
        EXPECT_FALSE(log.contains("moved aside"));
        // This event goes to memory only, which is why the reopened file below holds two events
        // and not three.
        EXPECT_TRUE(store->append({event(3, "design")}));
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(countAside(dir), 0);
    EXPECT_EQ(services::AnalyticsEventStore::open(dir)->readAll().size(), 2u);

    // A damaged page in the events: found at open by the integrity check, the file set aside.
    dir = scratch("damaged");
    {
        auto store = services::AnalyticsEventStore::open(dir);
        std::vector<services::AnalyticsEventStore::Event> many;
        // Each row carries over 200 bytes of text, so 400 rows take about twenty pages of 4096
        // bytes and the page damaged below lies well within the file.
        for (int i = 1; i <= 400; ++i)
            many.push_back(event(i, std::string(100, 'x')));
        ASSERT_TRUE(store->append(many));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "analytics.sqlite").string().c_str(), &db), SQLITE_OK);
        // Moves everything from the write-ahead log into the main file and drops the log.
        // Otherwise SQLite could read a good copy of the page from the log and the damage would go
        // unseen.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::fstream file(dir / "analytics.sqlite", std::ios::in | std::ios::out | std::ios::binary);
        // The junk covers bytes 12296 to 14295, and the page ends at 16383, so just one page is
        // hurt and the file header stays valid. The file still opens as a database, and the
        // integrity check has to find the fault.
        file.seekp(3 * 4096 + 8);  // inside the fourth page, past its header
        std::string junk(2000, '\x7f');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    testing_support::LogCapture log;
    auto store = services::AnalyticsEventStore::open(dir);
    EXPECT_TRUE(log.contains("is damaged (the integrity check says:")) << "found at open";
    EXPECT_TRUE(log.contains("moved aside to analytics.sqlite.corrupt-"));
    EXPECT_EQ(countAside(dir), 1);
    EXPECT_TRUE(store->append({event(1, "design")}));
    // Only the new event is there: the 400 old ones stay in the file set aside and are not copied
    // over.
    EXPECT_EQ(store->readAll().size(), 1u);
}
