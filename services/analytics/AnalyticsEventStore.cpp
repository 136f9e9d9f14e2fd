/*
 * Keeps analytics events in an SQLite file, or in a vector when no usable file can be had. A store
 * starts in one of the three factories. Both that want a file go through openFile, whose failures
 * leave a text in m_failure and a verdict in m_corrupt, and open uses that verdict to choose
 * between replacing the file and going to memory. Afterwards append hands batches to writeBatch,
 * and events the disk refused wait in m_retry for the next batch or the destructor. m_memoryOnly
 * is tested before m_db wherever events are added or read.
 */
#include "services/analytics/AnalyticsEventStore.h"

#include <ctime>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStatement.h"
#include "engine/storage/UtcStamp.h"

namespace services {
namespace {

using Statement = engine::SqliteStatement;

// AUTOINCREMENT ids only grow and are not reused, so id order is insertion order, which readAll
// relies on.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, session TEXT NOT NULL, "
    "seq INTEGER NOT NULL, game_time REAL NOT NULL, kind TEXT NOT NULL, fields TEXT NOT NULL)";
// The report may read the file while a game writes it.
constexpr int kBusyTimeoutMs = 1000;

}  // namespace

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::open(const std::filesystem::path& dataDir, bool throwaway) {
    std::unique_ptr<AnalyticsEventStore> store(new AnalyticsEventStore());
    store->m_throwaway = throwaway;
    store->m_path = dataDir / kFileName;
    std::error_code ec;
    // The result is not checked here: without a folder the open below fails and supplies the
    // message.
    std::filesystem::create_directories(dataDir, ec);
    if (store->openFile(false)) return store;

    // Only a file that SQLite calls damaged is set aside: a full disk, a read-only folder or a lock
    // held by another process leave a healthy file where it is.
    auto keepInMemory = [&](const std::string& why) {
        engine::Log::error("analytics event store: " + why +
                           "; the file is left as it is and events are kept in memory only");
        store->closeFile();
        store->m_path.clear();
        store->m_memoryOnly = true;
        // This empties the caller's store, so each use of the lambda must be returned at once.
        return std::move(store);
    };
    if (!store->m_corrupt) return keepInMemory("cannot open " + store->m_path.string() + " (" + store->m_failure + ")");
    std::filesystem::path aside = store->m_path;
    aside += ".corrupt-" + engine::utcStamp();
    // The handle must be released before the rename, since Windows refuses to rename a database
    // that is open. closeFile leaves m_path and m_failure alone, and the messages below still need
    // them.
    store->closeFile();
    std::filesystem::rename(store->m_path, aside, ec);
    if (ec) {
        return keepInMemory(store->m_path.string() + " is damaged (" + store->m_failure +
                            ") and could not be moved aside to " + aside.filename().string() + " (" + ec.message() +
                            ")");
    }
    engine::Log::error("analytics event store: " + store->m_path.string() + " is damaged (" + store->m_failure +
                       "); moved aside to " + aside.filename().string() + " and starting a fresh one");
    // These files, such as analytics.sqlite-wal, belong to the database just moved away. Left in
    // place, SQLite could try to recover them into the fresh file of the same name. Removing one
    // that does not exist is not an error.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = store->m_path;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    if (store->openFile(false)) return store;

    engine::Log::error("analytics event store: cannot start a store at " + store->m_path.string() + " (" +
                       store->m_failure + "); events are kept in memory only");
    store->m_path.clear();
    // The failed open may have left a handle behind. It is not used for events once this flag is
    // set, and the destructor closes it.
    store->m_memoryOnly = true;
    return store;
}

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::openInMemory() {
    std::unique_ptr<AnalyticsEventStore> store(new AnalyticsEventStore());
    store->m_memoryOnly = true;
    return store;
}

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::openForReading(const std::filesystem::path& dataDir,
                                                                         std::string& why) {
    std::unique_ptr<AnalyticsEventStore> store(new AnalyticsEventStore());
    store->m_path = dataDir / kFileName;
    std::error_code ec;
    // The reader's flags do not create a file, so this test mainly gives a missing store its own
    // message.
    if (!std::filesystem::is_regular_file(store->m_path, ec)) {
        why = "no event store at " + store->m_path.string();
        return nullptr;
    }
    if (!store->openFile(true)) {
        why = store->m_path.string() + " cannot be read: " + store->m_failure;
        return nullptr;
    }
    return store;
}

AnalyticsEventStore::~AnalyticsEventStore() {
    // An empty batch makes writeBatch write just the waiting events, a last attempt before the
    // handle closes.
    if (m_db && !m_retry.empty()) writeBatch({});
    if (m_db) sqlite3_close(m_db);
}

void AnalyticsEventStore::closeFile() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

void AnalyticsEventStore::noteFailure(const std::string& message) {
    m_failure = message;
    // The low byte is the primary result code, so extended codes count too: 267
    // (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT. The code describes the connection's
    // latest call, so noteFailure has to run before another call on m_db.
    int code = m_db ? (sqlite3_errcode(m_db) & 0xff) : SQLITE_NOMEM;
    m_corrupt = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool AnalyticsEventStore::openFile(bool readOnly) {
    closeFile();
    m_corrupt = false;
    // A reader opens read-write when it may, so that the log of a killed writer is recovered.
    int flags = readOnly ? SQLITE_OPEN_READWRITE : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(m_path.string().c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK && readOnly) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed before
        // the second attempt overwrites the pointer.
        sqlite3_close(m_db);
        m_db = nullptr;
        rc = sqlite3_open_v2(m_path.string().c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied into m_failure before closeFile.
        noteFailure(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        closeFile();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (readOnly) {
        // The count is never fetched; the statement only shows whether an events table can be
        // queried.
        Statement check(m_db, "SELECT count(*) FROM events");
        if (!check.ok()) {
            noteFailure(sqlite3_errmsg(m_db));
            return false;
        }
        return true;
    }
    // WAL with FULL sync: each committed batch is on disk when append returns.
    if (!exec("PRAGMA journal_mode=WAL") || !exec(m_throwaway ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL") ||
        !exec(kCreateTable))
        return false;
    {
        // CREATE TABLE IF NOT EXISTS accepts an existing table whatever its columns. Naming them
        // here makes a mismatch fail at opening instead of at the first insert; that is not a
        // damage code, so open leaves such a file in place.
        Statement check(m_db, "SELECT session, seq, game_time, kind, fields FROM events LIMIT 1");
        if (!check.ok()) {
            noteFailure(sqlite3_errmsg(m_db));
            return false;
        }
    }
    // A damaged page would otherwise fail every write of the run while the file looks fine.
    Statement integrity(m_db, "PRAGMA quick_check(1)");
    if (!integrity.ok()) {
        noteFailure(sqlite3_errmsg(m_db));
        return false;
    }
    // quick_check(1) reports at most one problem as an ordinary row, or the single row "ok".
    int step = sqlite3_step(integrity.get());
    if (step == SQLITE_ROW && integrity.text(0) == "ok") return true;
    if (step == SQLITE_ROW) {
        m_failure = "the integrity check says: " + integrity.text(0);
        // Set by hand because the check itself ran without an error, so SQLite's last code would
        // not say the file is damaged.
        m_corrupt = true;
    } else {
        noteFailure(sqlite3_errmsg(m_db));
    }
    return false;
}

bool AnalyticsEventStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        noteFailure(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool AnalyticsEventStore::append(const std::vector<Event>& events) {
    if (m_memoryOnly) {
        m_inMemory.insert(m_inMemory.end(), events.begin(), events.end());
        return true;
    }
    if (!m_db) return false;
    if (writeBatch(events)) return true;
    engine::Log::error("analytics event store: a batch of " + std::to_string(events.size()) +
                       " events could not be written (" + m_failure + "); retrying with the next batch");
    // Only the new events are added, as writeBatch leaves m_retry untouched on failure. With 5 and
    // 6 waiting and 7 refused, the next batch starts with 5, 6, 7.
    m_retry.insert(m_retry.end(), events.begin(), events.end());
    return false;
}

bool AnalyticsEventStore::writeBatch(const std::vector<Event>& events) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here, before any
    // row is inserted.
    if (!exec("BEGIN IMMEDIATE")) return false;
    Statement insert(m_db, "INSERT INTO events(session, seq, game_time, kind, fields) VALUES(?1, ?2, ?3, ?4, ?5)");
    bool ok = insert.ok();
    auto put = [&](const Event& e) {
        // A statement that has been stepped must be reset before it accepts new bindings.
        sqlite3_reset(insert.get());
        insert.bindText(1, e.session);
        sqlite3_bind_int64(insert.get(), 2, e.seq);
        sqlite3_bind_double(insert.get(), 3, e.gameTime);
        insert.bindText(4, e.kind);
        insert.bindText(5, e.fields);
        return sqlite3_step(insert.get()) == SQLITE_DONE;
    };
    // Waiting events are older, so they go first to keep ids in sending order.
    for (size_t i = 0; ok && i < m_retry.size(); ++i)
        ok = put(m_retry[i]);
    for (size_t i = 0; ok && i < events.size(); ++i)
        ok = put(events[i]);
    if (!ok) m_failure = sqlite3_errmsg(m_db);
    if (!ok || !exec("COMMIT")) {
        // The first error is the one to report: a failed insert may already have ended the
        // transaction, and the rollback's own complaint ("no transaction is active") says nothing.
        const std::string first = m_failure;
        exec("ROLLBACK");
        m_failure = first;
        return false;
    }
    // Cleared only after the commit, so a rolled-back batch loses none of them.
    m_retry.clear();
    return true;
}

std::vector<AnalyticsEventStore::Event> AnalyticsEventStore::readAll() const {
    if (m_memoryOnly) return m_inMemory;
    std::vector<Event> out;
    if (!m_db) return out;
    // Events still waiting in m_retry are not in the table and so do not appear in the result.
    Statement q(m_db, "SELECT session, seq, game_time, kind, fields FROM events ORDER BY id");
    if (!q.ok()) return out;
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
        Event e;
        e.session = q.text(0);
        // Result columns count from 0, while the insert's parameters count from 1.
        e.seq = sqlite3_column_int64(q.get(), 1);
        e.gameTime = sqlite3_column_double(q.get(), 2);
        e.kind = q.text(3);
        e.fields = q.text(4);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace services
