/*
 * Checks that a key-value store kept in one SQLite file holds its integers and strings through
 * reopening, a killed writer, damaged files, a lock held by another connection and a full disk.
 * Tests of lasting values write in an inner scope or reset the store, then open the same temporary
 * folder again, so that the second reading comes from the file and not from memory. Small helpers
 * plant bytes or SQL at the store's path before it opens and look for files moved aside
 * afterwards. Captured log counts show a refused open or write, while allSaved() tells whether
 * anything is still held in memory only. Where a process must die or run out of room, a forked
 * child does it and reports through a pipe or its exit code.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Trace.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::PreferenceStore;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

fs::path storeFile(const TempDir& dir) { return dir.path() / PreferenceStore::kFileName; }

// Matches by prefix because the rest of the name is not fixed here. The journal,
// prefs.sqlite-journal, does not match, so an empty result means that nothing was set aside.
std::vector<fs::path> asideFiles(const TempDir& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) out.push_back(e.path());
    }
    return out;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// store opens it.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file with a connection of the test's own.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // The message is allocated by SQLite and must be freed by it; freeing null does nothing.
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(PreferenceStore, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    {
        auto store = PreferenceStore::open(dir.path());
        store->setInt("LevelNum", 12);
        store->setInt("Coins", -3);
        store->setString("UserName", "Ada");
        store->setString("ShopCars", R"({"Datas":[]})");
        EXPECT_TRUE(store->allSaved());
    }
    EXPECT_TRUE(fs::exists(storeFile(dir)));
    auto store = PreferenceStore::open(dir.path());
    EXPECT_EQ(store->getInt("LevelNum", 1), 12);
    EXPECT_EQ(store->getInt("Coins"), -3);
    EXPECT_EQ(store->getString("UserName"), "Ada");
    EXPECT_EQ(store->getString("ShopCars"), R"({"Datas":[]})");
    EXPECT_EQ(store->getInt("Missing", 100), 100);
    EXPECT_EQ(store->getString("Missing", "none"), "none");

    auto entries = store->entries();
    // Four entries also show that reading "Missing" with a fallback did not create the key. It is
    // an ASSERT because the indexes below need the size.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Coins");  // sorted by key
    EXPECT_EQ(entries[3].key, "UserName");
}

TEST(PreferenceStore, AKeyHoldsOneKindAndTheOtherKindReadsAsTheFallback) {
    TempDir dir;
    {
        auto store = PreferenceStore::open(dir.path());
        store->setInt("k", 5);
        EXPECT_EQ(store->getString("k", "fb"), "fb");
        store->setString("k", "text");  // replaces the integer
        EXPECT_EQ(store->getInt("k", 7), 7);
        EXPECT_EQ(store->getString("k"), "text");
        EXPECT_TRUE(store->hasKey("k"));
        // The opposite direction to "k": a string replaced by an integer. Both are checked again
        // after reopening, so the change of kind must reach the file too.
        store->setString("s", "x");
        store->setInt("s", 9);
    }
    auto store = PreferenceStore::open(dir.path());
    EXPECT_EQ(store->entry("k")->kind, PreferenceStore::Kind::String);
    EXPECT_EQ(store->getString("k"), "text");
    EXPECT_EQ(store->getInt("s"), 9);
    EXPECT_EQ(store->getString("s", "fb"), "fb");
}

TEST(PreferenceStore, DeletingOneKeyAndEveryKeyLasts) {
    TempDir dir;
    {
        auto store = PreferenceStore::open(dir.path());
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->deleteKey("a");
        // Deleting an absent key must do no harm to the others: "b" is still read as 2 after
        // reopening.
        store->deleteKey("never-there");
        EXPECT_FALSE(store->hasKey("a"));
    }
    {
        auto store = PreferenceStore::open(dir.path());
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_EQ(store->getInt("b"), 2);
        store->deleteAll();
        // Written after deleteAll() in the same session, so the single entry found later shows
        // both that "b" went and that the store still takes writes.
        store->setInt("c", 3);
    }
    auto store = PreferenceStore::open(dir.path());
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->getInt("c"), 3);
}

TEST(PreferenceStore, SqlLookingKeysAndValuesAreStoredVerbatim) {
    // The last text gives its length, 10, because a plain literal would end at the nul and lose
    // "inside".
    const std::vector<std::string> texts = {
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "\" OR 1=1 --",
        "%",
        "_",
        "?1",
        "",
        "line\nbreak\ttab",
        "ünïcödé ✓",
        std::string("nul\0inside", 10),
    };
    TempDir dir;
    {
        auto store = PreferenceStore::open(dir.path());
        for (size_t i = 0; i < texts.size(); ++i) {
            store->setString(texts[i], texts[i]);
            // The suffix keeps the integer under a key of its own; with the same key it would
            // replace the string just written. Ten texts therefore give twenty entries.
            store->setInt(texts[i] + "#int", static_cast<int>(i));
        }
    }
    auto store = PreferenceStore::open(dir.path());
    EXPECT_EQ(store->entries().size(), texts.size() * 2);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Neither fallback occurs among the stored values (the integers run from 0 to 9), so a
        // lost key cannot pass as a match.
        EXPECT_EQ(store->getString(texts[i], "missing"), texts[i]);
        EXPECT_EQ(store->getInt(texts[i] + "#int", -1), static_cast<int>(i));
    }
}

// A writer process is killed with SIGKILL in the middle of its writes; every value it reported
// as written (the call had returned) must be in the store afterwards.
TEST(PreferenceStore, KillingTheWriterLosesNothingWrittenBefore) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        engine::Log::setEcho(false);
        // Opened after the fork, since an SQLite connection must not be carried into a child
        // process.
        auto store = PreferenceStore::open(dir.path());
        for (int i = 0; i < 100000; ++i) {
            store->setInt("k" + std::to_string(i), i);
            // Lengths cycle from 0 to 4900 bytes, so the kill can land in writes of different
            // sizes; i = 40 gives 4000.
            store->setString("s" + std::to_string(i), std::string(static_cast<size_t>(i % 50) * 100, 'x'));
            // Sent only after both writes have returned, so a number in the pipe vouches for both
            // keys. _exit leaves without running the destructors of objects copied from the
            // parent, such as the temporary folder's.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    // The parent must drop its copy of the write end; otherwise the reading loop after the kill
    // would never see end of file and would hang.
    close(fds[1]);
    int last = -1;
    int value = 0;
    // Stops once number 40 has arrived, when at least 41 pairs are written and the child is still
    // far from its 100000.
    while (last < 40 && read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // True only if a signal ended the child. A normal exit, with 0 or 3, would mean that no write
    // was interrupted.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    // Reports that were in the pipe when the writer died.
    while (read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    close(fds[0]);
    ASSERT_GE(last, 40);

    LogCapture log;
    auto store = PreferenceStore::open(dir.path());
    EXPECT_EQ(log.errors(), 0) << "the store was set aside after the kill";
    // Checks up to the last reported number only. Later writes may or may not have landed, and
    // either is allowed.
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store->getInt("k" + std::to_string(i), -1), i) << "lost write " << i;
        ASSERT_EQ(store->getString("s" + std::to_string(i), "missing").size(), static_cast<size_t>(i % 50) * 100);
    }
}

// One way to spoil the store's path: make gets the path where the store will look and must leave
// something there. A plain function pointer is enough because the lambdas capture nothing.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
};

const BadFile kBadFiles[] = {
    {"garbage", [](const fs::path& f) { writeFile(f, std::string(3000, '\x5a') + "not a database"); }},
    {"text with a database header",
     [](const fs::path& f) { writeFile(f, std::string("SQLite format 3") + '\0' + std::string(5000, '\x01')); }},
    {"truncated database",
     [](const fs::path& f) {
         {
             // The inner scope closes the store before the file is cut. Thirty values of 2000
             // bytes make about 60 KB, so half the file loses real content, not just spare room.
             auto store = PreferenceStore::open(f.parent_path());
             for (int i = 0; i < 30; ++i)
                 store->setString("key" + std::to_string(i), std::string(2000, 'v'));
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"another schema", [](const fs::path& f) { runSql(f, "CREATE TABLE users(id INTEGER, name TEXT)"); }},
    {"the prefs table of another version",
     [](const fs::path& f) {
         runSql(f,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
                "int_value INTEGER, text_value TEXT); PRAGMA user_version=7");
     }},
    {"a prefs table of other columns",
     [](const fs::path& f) { runSql(f, "CREATE TABLE prefs(key TEXT, value TEXT); PRAGMA user_version=1"); }},
    {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
};

TEST(PreferenceStore, AnUnusableFileIsSetAsideAndAFreshStoreWorks) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        bad.make(storeFile(dir));
        bool isFolder = fs::is_directory(storeFile(dir));
        // Taken before the store opens, because opening moves the file away. A folder has no bytes
        // to compare, so only its move is checked.
        std::string before = isFolder ? "" : readFile(storeFile(dir));
        {
            LogCapture log;
            auto store = PreferenceStore::open(dir.path());
            EXPECT_EQ(log.errors(), 1);
            EXPECT_EQ(log.count("moved it to"), 1);
            EXPECT_TRUE(store->entries().empty());
            store->setInt("fresh", 1);
            EXPECT_TRUE(store->allSaved());
        }
        auto aside = asideFiles(dir);
        // Exactly one, although the store has been opened and written to since: the fresh file
        // must not be set aside in turn.
        ASSERT_EQ(aside.size(), 1u);
        if (!isFolder) {
            EXPECT_EQ(readFile(aside[0]), before) << "the bad file is kept as it was";
        }

        LogCapture log;
        // A second open must find the replacement at the normal path and accept it without an
        // error.
        auto store = PreferenceStore::open(dir.path());
        EXPECT_EQ(log.errors(), 0);
        EXPECT_EQ(store->getInt("fresh"), 1);
    }
}

// Bytes flipped anywhere in a real store: the store either reads or is set aside, and a fresh
// write always works.
TEST(PreferenceStore, NoFileContentBreaksTheStore) {
    TempDir source;
    {
        auto store = PreferenceStore::open(source.path());
        for (int i = 0; i < 60; ++i) {
            store->setInt("int" + std::to_string(i), i);
            store->setString("text" + std::to_string(i), std::string(static_cast<size_t>(i) * 7, 't'));
        }
    }
    const std::string original = readFile(storeFile(source));
    // A fixed seed makes each run damage the same bytes, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential generator that wraps at 32 bits. Its lowest bits repeat after
        // short cycles, so the low eight are dropped.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    engine::Log::setEcho(false);
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = original;
        // One to eight bytes are overwritten. Fewer may really change, as a new byte can equal the
        // old one or land on the same place twice.
        int flips = 1 + static_cast<int>(next() % 8);
        for (int f = 0; f < flips; ++f)
            bytes[next() % bytes.size()] = static_cast<char>(next());
        TempDir dir;
        writeFile(storeFile(dir), bytes);
        auto store = PreferenceStore::open(dir.path());
        // The results are ignored because damage may have changed or removed the value; the calls
        // only have to return.
        store->getInt("int5");
        store->entries();
        store->setInt("after", round);
        EXPECT_TRUE(store->allSaved());
    }
    engine::Log::setEcho(true);
}

// A good store that another program holds locked at start is not set aside.
TEST(PreferenceStore, AStoreLockedAtStartIsLeftAsItIs) {
    TempDir dir;
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // other connection takes its lock.
    PreferenceStore::open(dir.path())->setInt("LevelNum", 30);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile(dir).c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so the
    // store cannot even look at the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        auto store = PreferenceStore::open(dir.path());
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(log.contains("left as it is"));
        store->setInt("LevelNum", 1);  // kept in memory, never written over the locked file
        EXPECT_FALSE(store->allSaved());
    }
    // Released only after the store is gone, so the 1 held in memory has no later chance to reach
    // the file and 30 must still be there.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_EQ(PreferenceStore::open(dir.path())->getInt("LevelNum"), 30);
}

TEST(PreferenceStore, AnEmptyFileIsAFreshStore) {
    TempDir dir;
    // SQLite takes a file of zero length for a new database, so this must not be treated like the
    // garbage cases.
    writeFile(storeFile(dir), "");
    LogCapture log;
    auto store = PreferenceStore::open(dir.path());
    EXPECT_EQ(log.errors(), 0);
    store->setInt("a", 1);
    EXPECT_TRUE(store->allSaved());
    EXPECT_TRUE(asideFiles(dir).empty());
}

// Another program holds the file locked: the write fails, the value stays in memory, one error
// line is logged, and the next write that gets through saves it too.
TEST(PreferenceStore, ARefusedWriteKeepsTheValueAndIsSavedWithTheNextWrite) {
    TempDir dir;
    // Opened before the lock is taken, so here the open succeeds and only the writes are refused.
    auto store = PreferenceStore::open(dir.path());
    store->setInt("before", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile(dir).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->setInt("during", 2);
        store->deleteKey("before");
        EXPECT_EQ(log.errors(), 2);  // one per refused write
        EXPECT_TRUE(log.contains("\"during\""));
        // Reads follow memory, so both the refused value and the refused deletion are already
        // visible.
        EXPECT_EQ(store->getInt("during"), 2);
        EXPECT_FALSE(store->hasKey("before"));
        EXPECT_FALSE(store->allSaved());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    LogCapture log;
    // This one write must also carry the two waiting changes: the value of "during" and the
    // removal of "before".
    store->setInt("after", 3);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_TRUE(store->allSaved());
    // Closes the store first, so the checks below read the file and not this object's memory.
    store.reset();
    auto reopened = PreferenceStore::open(dir.path());
    EXPECT_EQ(reopened->getInt("during"), 2);
    EXPECT_EQ(reopened->getInt("after"), 3);
    EXPECT_FALSE(reopened->hasKey("before"));
}

// A full disk, made real for one child process by a file-size limit: the write fails, the value
// stays readable and the process goes on; once there is room again, the next write saves it.
TEST(PreferenceStore, AFullDiskKeepsTheValueInMemory) {
    TempDir dir;
    // Creates the file beforehand, so that its size can serve as the limit in the child.
    PreferenceStore::open(dir.path())->setInt("seed", 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::setEcho(false);
        // By default this signal ends the process when a file would pass its limit. Ignored, it
        // lets the write fail with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        auto store = PreferenceStore::open(dir.path());
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit limited = original;
        // The limit is the present size, so the file cannot grow. Only the soft limit is lowered,
        // which lets the process raise it again later without privileges.
        limited.rlim_cur = static_cast<rlim_t>(fs::file_size(storeFile(dir)));
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0) _exit(10);
        const std::string big(200000, 'b');
        int errors = 0;
        {
            LogCapture log;
            store->setString("big", big);
            errors = log.errors();
        }
        // The child reports through exit codes, 10 to 14 for the step that failed, because a test
        // assertion made there would not reach the parent's results.
        if (errors != 1) _exit(11);
        if (store->getString("big") != big || store->allSaved()) _exit(12);
        setrlimit(RLIMIT_FSIZE, &original);
        store->setInt("small", 2);
        if (!store->allSaved()) _exit(13);
        store.reset();
        auto reopened = PreferenceStore::open(dir.path());
        // Both values must be in the file: "small" from its own write and "big" carried along by
        // it.
        if (reopened->getString("big") != big || reopened->getInt("small") != 2) _exit(14);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PreferenceStore, AFolderThatCannotHoldAStoreKeepsValuesInMemory) {
    TempDir dir;
    writeFile(dir.path() / "file", "x");
    LogCapture log;
    // A regular file stands where the parent folder should be, so the folder cannot be created,
    // whatever the user's rights.
    auto store = PreferenceStore::open(dir.path() / "file" / "data");
    EXPECT_EQ(log.errors(), 1);
    store->setInt("a", 4);
    EXPECT_EQ(store->getInt("a"), 4);
    EXPECT_FALSE(store->allSaved());
    // One error from opening and one from the write that could not be saved.
    EXPECT_EQ(log.errors(), 2);
}

TEST(PreferenceStore, EveryWriteGoesToTheTrace) {
    std::vector<std::string> lines;
    // The listener refers to the local vector, so it must be removed before the test ends. Records
    // of other kinds are skipped.
    engine::Trace::setListener([&](const engine::TraceRecord& r, const std::string&) {
        if (r.kind() == "pref") lines.push_back(r.fields());
    });
    auto store = PreferenceStore::openInMemory();
    store->setInt("Coins", 25);
    store->setString("Name", "a\"b");
    store->deleteKey("Coins");
    store->deleteAll();
    engine::Trace::setListener({});
    // The fields start with a comma, and the quote inside a"b must come out escaped.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(,"key":"Coins","type":"int","value":25)",
                         R"(,"key":"Name","type":"string","value":"a\"b")",
                         R"(,"key":"Coins","deleted":true)",
                         R"(,"deletedAll":true)",
                     }));
}

TEST(PreferenceStore, TheInstanceIsClearedWhenItsStoreGoes) {
    auto store = PreferenceStore::openInMemory();
    // The instance is a plain pointer to a store owned here, so destroying the store has to clear
    // it or it would dangle.
    PreferenceStore::setInstance(store.get());
    EXPECT_EQ(PreferenceStore::instance(), store.get());
    store.reset();
    EXPECT_EQ(PreferenceStore::instance(), nullptr);
}

}  // namespace

namespace {

TEST(PreferenceStoreDurability, TheGamesStoreSyncsAndAThrowawayOneKeepsItsJournalInMemory) {
    // A durable store empties its rollback journal after each synced commit (the file stays, 0
    // bytes); a throwaway one never writes a journal. Both keep their values across a reopen.
    for (auto durability : {PreferenceStore::Durability::Durable, PreferenceStore::Durability::Throwaway}) {
        TempDir dir;
        const bool durable = durability == PreferenceStore::Durability::Durable;
        {
            // The durable case leaves the argument out, so the next check also proves that durable
            // is the default.
            auto store = durable ? PreferenceStore::open(dir.path()) : PreferenceStore::open(dir.path(), durability);
            EXPECT_EQ(store->durability(), durability);
            store->setInt("LevelNum", 7);
            store->setString("ShopCars", "[1,2]");
            EXPECT_TRUE(store->allSaved());
            // Checked while the store is still open.
            EXPECT_EQ(fs::exists(dir.path() / "prefs.sqlite-journal"), durable);
        }
        // Reopened with the default in both cases, so a file written by a throwaway store must
        // also be readable by a durable one.
        auto again = PreferenceStore::open(dir.path());
        EXPECT_EQ(again->getInt("LevelNum"), 7) << durable;
        EXPECT_EQ(again->getString("ShopCars"), "[1,2]") << durable;
    }
}

}  // namespace
