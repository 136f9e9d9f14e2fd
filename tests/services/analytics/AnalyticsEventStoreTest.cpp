// The local event store over real SQLite files.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "services/analytics/AnalyticsEventStore.h"
#include "tests/support/LogCapture.h"

namespace {
std::filesystem::path scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("twofold-eventstore-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}
services::AnalyticsEventStore::Event event(std::int64_t seq, const std::string& kind) {
    return {"s1", seq, 0.5 * static_cast<double>(seq), kind, "{\"event\":\"" + kind + "\"}"};
}
}  // namespace

TEST(AnalyticsEventStore, KeepsEventsInOrderAcrossReopening) {
    auto dir = scratch("order");
    {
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
    auto reader = services::AnalyticsEventStore::openForReading(dir, why);
    ASSERT_NE(reader, nullptr) << why;
    EXPECT_EQ(reader->readAll().size(), 4u);
}

TEST(AnalyticsEventStore, AFileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarts) {
    auto dir = scratch("corrupt");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "analytics.sqlite") << "this is not a database, just some text that fills a page......";
    testing_support::LogCapture log;
    auto store = services::AnalyticsEventStore::open(dir);
    EXPECT_TRUE(log.contains("moved aside"));
    ASSERT_TRUE(store->append({event(1, "design")}));
    EXPECT_EQ(store->readAll().size(), 1u);
    int aside = 0;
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
    dir /= "file";
    testing_support::LogCapture log;
    auto store = services::AnalyticsEventStore::open(dir);
    EXPECT_TRUE(log.contains("kept in memory"));
    ASSERT_TRUE(store->append({event(1, "design")}));
    EXPECT_EQ(store->readAll().size(), 1u);
}
