#include "engine/storage/PreferenceStore.h"

#include <cassert>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/storage/SqliteStatement.h"
#include "engine/storage/UtcStamp.h"

namespace engine {
namespace {

// The schema this code reads and writes; anything else in the file counts as unknown.
constexpr int kSchemaVersion = 1;
// checkAndLoad() compares this text with the one SQLite stored when the table was made. Even a
// changed space makes existing files count as unknown, and they are then set aside.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
    "int_value INTEGER, text_value TEXT)";
// These numbers are stored in the file and must agree with the CHECK in the table.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
// A second program (the prefs command beside a running game) may hold the file for a moment;
// reading the store at start waits longer, since giving up there means running without it.
constexpr int kBusyTimeoutMs = 250;
constexpr int kOpenBusyTimeoutMs = 1000;

// Not owned: whoever calls setInstance() keeps the store alive, and the destructor clears the
// pointer if it still refers to that store.
PreferenceStore* g_instance = nullptr;

std::string quotedKey(std::string_view key) {
    std::string out;
    TraceRecord::appendQuoted(out, key);
    return out;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dataDir, Durability durability) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->m_path = dataDir / kFileName;
    store->m_durability = durability;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!store->openFile()) {
        if (!store->m_badFile) {
            // Locked, unreadable for now, out of memory: the file may be fine, so it stays.
            std::error_code exists;
            bool hasFile = std::filesystem::exists(store->m_path, exists);
            Log::error("preference store: cannot " + std::string(hasFile ? "read " : "create ") +
                       store->m_path.string() + " (" + store->m_failure + "); values are kept in memory only" +
                       (hasFile ? " and the file is left as it is" : ""));
            return store;
        }
        store->setAside();
        if (!store->openFile()) {
            Log::error("preference store: cannot start a fresh store at " + store->m_path.string() + " (" +
                       store->m_failure + "); values are kept in memory only");
        }
    }
    return store;
}

// Leaves m_path empty, which is how persist() knows that nothing was meant to be saved.
std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

PreferenceStore::~PreferenceStore() {
    if (g_instance == this) g_instance = nullptr;
    closeDb();
}

PreferenceStore* PreferenceStore::instance() { return g_instance; }

void PreferenceStore::setInstance(PreferenceStore* store) { g_instance = store; }

// --- Reading -------------------------------------------------------------------------------

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    // An entry of the other kind counts as missing and isn't converted: a key set to the string
    // "5" gives the fallback here.
    if (it == m_values.end() || it->second.kind != Kind::Int) return fallback;
    return it->second.intValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end() || it->second.kind != Kind::String) return std::string(fallback);
    return it->second.textValue;
}

bool PreferenceStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

std::optional<PreferenceStore::Entry> PreferenceStore::entry(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return Entry{it->first, it->second.kind, it->second.intValue, it->second.textValue};
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::vector<Entry> out;
    out.reserve(m_values.size());
    for (const auto& [key, v] : m_values)
        out.push_back(Entry{key, v.kind, v.intValue, v.textValue});
    return out;
}

// --- Writing -------------------------------------------------------------------------------

void PreferenceStore::setInt(std::string_view key, int value) {
    std::string k(key);
    Value& v = m_values[k];
    v.kind = Kind::Int;
    v.intValue = value;
    // The key may have held a string before; clearing it keeps the old text out of entry() and
    // entries().
    v.textValue.clear();
    trace(k, &v);
    // Just the key is noted. writePending() looks up the value when it writes, so after a refused
    // write the newest value is the one saved.
    m_unsaved.insert(k);
    persist(quotedKey(k));
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    std::string k(key);
    Value& v = m_values[k];
    v.kind = Kind::String;
    v.intValue = 0;
    v.textValue.assign(value);
    trace(k, &v);
    m_unsaved.insert(k);
    persist(quotedKey(k));
}

void PreferenceStore::deleteKey(std::string_view key) {
    // A copy, so the key stays readable after the erase even if the caller's view pointed into the
    // erased entry.
    std::string k(key);
    auto it = m_values.find(k);
    // Deleting an unknown key does nothing: no trace, no write.
    if (it == m_values.end()) return;
    m_values.erase(it);
    trace(k, nullptr);
    // An unsaved key with no entry in m_values is what tells writePending() to delete the row.
    m_unsaved.insert(k);
    persist("the deletion of " + quotedKey(k));
}

void PreferenceStore::deleteAll() {
    m_values.clear();
    // Earlier unsaved keys no longer matter, because the whole table is going to be emptied. Keys
    // set afterwards are noted anew.
    m_unsaved.clear();
    m_unsavedDeleteAll = true;
    Trace::write(TraceRecord("pref").add("deletedAll", true));
    persist("the deletion of every entry");
}

void PreferenceStore::trace(const std::string& key, const Value* value) const {
    TraceRecord r("pref");
    r.add("key", key);
    if (!value) {
        r.add("deleted", true);
    } else if (value->kind == Kind::Int) {
        r.add("type", "int").add("value", value->intValue);
    } else {
        r.add("type", "string").add("value", value->textValue);
    }
    Trace::write(r);
}

void PreferenceStore::persist(const std::string& what) {
    if (!m_db) {
        // A path without a database means that opening the file failed, so the loss is logged on
        // each change. A store from openInMemory() has no path and stays quiet.
        if (!m_path.empty()) Log::error("preference store: cannot save " + what + ", the store is in memory only");
        return;
    }
    if (!writePending()) {
        Log::error("preference store: cannot save " + what + " to " + m_path.string() + " (" + m_failure +
                   "); it is kept in memory and saved with the next write");
    }
}

// Writes every unsaved key (the one just changed and any that an earlier, refused write left
// behind) in one transaction, so the file always matches memory after a successful write.
bool PreferenceStore::writePending() {
    // IMMEDIATE takes the write lock at the start, so a file held by another program is refused
    // here, after the busy timeout and before any row is touched.
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // Must come before the loop, or it would wipe the rows written there. After a refused
    // deleteAll() and then setInt("b", 1), the table is emptied first and b is inserted next, in
    // the same transaction.
    if (m_unsavedDeleteAll) ok = exec("DELETE FROM prefs");
    for (auto it = m_unsaved.begin(); ok && it != m_unsaved.end(); ++it) {
        auto v = m_values.find(*it);
        if (v == m_values.end()) {
            SqliteStatement del(m_db, "DELETE FROM prefs WHERE key = ?1");
            ok = del.ok();
            if (ok) {
                del.bindText(1, *it);
                ok = del.step() == SQLITE_DONE;
            }
        } else {
            // REPLACE swaps the whole row for that key, so a change of kind leaves nothing of the
            // old value behind. The column that the kind doesn't use is bound to null.
            SqliteStatement put(
                m_db, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)");
            ok = put.ok();
            if (ok) {
                put.bindText(1, *it);
                if (v->second.kind == Kind::Int) {
                    sqlite3_bind_int(put.get(), 2, kKindInt);
                    sqlite3_bind_int64(put.get(), 3, v->second.intValue);
                    sqlite3_bind_null(put.get(), 4);
                } else {
                    sqlite3_bind_int(put.get(), 2, kKindString);
                    sqlite3_bind_null(put.get(), 3);
                    put.bindText(4, v->second.textValue);
                }
                ok = put.step() == SQLITE_DONE;
            }
        }
    }
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        // Read before the rollback, which would overwrite the connection's message. Failures of
        // the prepared statements don't pass through exec(), so their reason is picked up here.
        m_failure = sqlite3_errmsg(m_db);
        // Some errors make SQLite roll back by itself; autocommit is off only while a transaction
        // is still open.
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Reached after a successful commit only. On failure both marks stay, and the next change
    // tries everything again.
    m_unsaved.clear();
    m_unsavedDeleteAll = false;
    return true;
}

// --- The file ------------------------------------------------------------------------------

bool PreferenceStore::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return dbFailure();
}

// Records why the last SQLite call failed and whether the file is to blame. Call it directly after
// the failure, before another call on the connection replaces the error. It returns false so that
// callers can return its result.
bool PreferenceStore::dbFailure() {
    m_failure = sqlite3_errmsg(m_db);
    // Keeps the primary code of an extended one: 526 & 0xff is 14, which is SQLITE_CANTOPEN.
    int code = sqlite3_errcode(m_db) & 0xff;
    m_badFile = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT || code == SQLITE_CANTOPEN;
    return false;
}

bool PreferenceStore::openFile() {
    closeDb();
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives back a handle even when opening fails; it holds the message and
        // still has to be closed.
        m_failure = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        // Something in the way that is not a database (a folder, say) is set aside.
        std::error_code ec;
        m_badFile = (rc & 0xff) == SQLITE_CANTOPEN && std::filesystem::exists(m_path, ec);
        closeDb();
        return false;
    }
    sqlite3_busy_timeout(m_db, kOpenBusyTimeoutMs);
    // Opening doesn't read the content yet, so a file that is no database is noticed in here.
    if (!checkAndLoad()) {
        closeDb();
        // Loading may have stopped partway; half the rows must not pass for the full set.
        m_values.clear();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return true;
}

bool PreferenceStore::checkAndLoad() {
    // A rollback journal keeps a read-only medium readable; FULL syncs every commit to the disk.
    // TRUNCATE: a rollback journal (a read-only medium stays readable) that is emptied rather
    // than deleted after each commit, which saves a directory update per write. FULL syncs
    // every commit to the disk before it returns.
    // A throwaway store (a folder deleted after the run) keeps its journal in memory and never
    // syncs: a crash may lose it, which costs nothing there.
    const bool durable = m_durability == Durability::Durable;
    if (!exec(durable ? "PRAGMA journal_mode=TRUNCATE" : "PRAGMA journal_mode=MEMORY") ||
        !exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF"))
        return false;
    {
        SqliteStatement check(m_db, "PRAGMA integrity_check");
        if (!check.ok() || check.step() != SQLITE_ROW) {
            return dbFailure();
        }
        std::string verdict = check.text(0);
        if (verdict != "ok") {
            m_failure = "integrity check: " + verdict;
            m_badFile = true;
            return false;
        }
    }
    int version = 0;
    {
        SqliteStatement v(m_db, "PRAGMA user_version");
        if (!v.ok() || v.step() != SQLITE_ROW) {
            return dbFailure();
        }
        version = sqlite3_column_int(v.get(), 0);
    }
    // The objects in the file must be exactly the prefs table and its key index.
    int objects = 0;
    bool tableMatches = false;
    {
        SqliteStatement s(m_db, "SELECT type, name, sql FROM sqlite_master");
        if (!s.ok()) {
            return dbFailure();
        }
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            ++objects;
            if (s.text(0) == "table" && s.text(1) == "prefs" && s.text(2) == kCreateTable) tableMatches = true;
        }
        if (rc != SQLITE_DONE) {
            return dbFailure();
        }
    }
    if (objects == 0 && version == 0) return createSchema();
    if (version != kSchemaVersion || !tableMatches || objects != 2) {
        m_failure = "unknown schema (version " + std::to_string(version) + ")";
        m_badFile = true;
        return false;
    }

    SqliteStatement rows(m_db, "SELECT key, kind, int_value, text_value FROM prefs");
    if (!rows.ok()) {
        return dbFailure();
    }
    m_values.clear();
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        Value v;
        if (sqlite3_column_int(rows.get(), 1) == kKindInt) {
            v.kind = Kind::Int;
            std::int64_t i = sqlite3_column_int64(rows.get(), 2);
            // Only this code writes the file, and only 32-bit values; clamp anything else.
            if (i > std::numeric_limits<int>::max()) i = std::numeric_limits<int>::max();
            if (i < std::numeric_limits<int>::min()) i = std::numeric_limits<int>::min();
            v.intValue = static_cast<int>(i);
        } else {
            v.kind = Kind::String;
            v.textValue = rows.text(3);
        }
        m_values[rows.text(0)] = std::move(v);
    }
    if (rc != SQLITE_DONE) {
        return dbFailure();
    }
    return true;
}

// The table and its version are committed together, so an interruption can't leave a table with
// version 0, which the next start would reject as unknown.
bool PreferenceStore::createSchema() {
    if (!exec("BEGIN IMMEDIATE")) return false;
    std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (!exec(kCreateTable) || !exec(version.c_str()) || !exec("COMMIT")) {
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_badFile = false;  // the file was empty; what failed is the disk
        return false;
    }
    m_values.clear();
    return true;
}

void PreferenceStore::closeDb() {
    if (m_db) sqlite3_close_v2(m_db);
    // Makes a second call harmless; openFile(), setAside() and the destructor all call this
    // without checking first.
    m_db = nullptr;
}

void PreferenceStore::setAside() {
    closeDb();
    namespace fs = std::filesystem;
    std::error_code ec;
    // No file: the folder is at fault, and the caller's second attempt reports it.
    if (!fs::exists(fs::symlink_status(m_path, ec))) return;
    std::string base = m_path.string() + ".corrupt-" + utcStamp();
    std::string aside = base;
    // A rename can replace an existing file, so a free name is sought first: the plain stamp, then
    // the same with -2, -3 and so on. Earlier files put aside within one stamp are kept.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(m_path, aside, ec);
    if (ec) {
        Log::error("preference store: " + m_path.string() + " is unusable (" + m_failure +
                   ") and cannot be moved aside: " + ec.message());
        // The bad file is still in place, so open()'s second attempt meets it again.
        return;
    }
    // A journal left beside the bad file belongs to it, not to the fresh store.
    std::error_code ignored;
    // SQLite finds a journal by its name and could play an old one back into the new database.
    std::string journal = m_path.string() + "-journal";
    if (fs::exists(journal, ignored) && fs::file_size(journal, ignored) == 0) {
        fs::remove(journal, ignored);  // an emptied journal holds nothing to keep
    } else {
        fs::rename(journal, aside + "-journal", ignored);
    }
    // These two exist only if the file was used in WAL mode, so errors are ignored. The -wal file
    // may hold committed data and moves along; the -shm file is just an index that SQLite can
    // rebuild.
    fs::rename(m_path.string() + "-wal", aside + "-wal", ignored);
    fs::remove(m_path.string() + "-shm", ignored);
    Log::error("preference store: " + m_path.string() + " is unusable (" + m_failure + "); moved it to " + aside +
               " and started a fresh store");
}

}  // namespace engine
