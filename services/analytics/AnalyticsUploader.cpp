/*
 * Sends stored events to the collector from a background thread, one batch at a time. Each round
 * opens the store if needed, picks up the unconfirmed batch or records a new one, builds and signs
 * a JSON body, posts it and marks the batch as sent. Batches are id ranges kept in the store's own
 * database, so an interrupted upload is resumed with the same key and range, even by a later run.
 * The mutex guards the wake-up state and the statistics, while the database connection is used by
 * whichever thread runs uploadOnce().
 */
#include "services/analytics/AnalyticsUploader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStatement.h"
#include "services/http/HmacSignature.h"
#include "services/http/HttpClient.h"

namespace services {
namespace {

using Statement = engine::SqliteStatement;

// A row with sent = 0 is a batch not yet confirmed, and the highest last_id marks where the next
// batch begins.
constexpr const char* kCreateBatches =
    "CREATE TABLE IF NOT EXISTS upload_batches(key TEXT PRIMARY KEY, first_id INTEGER NOT NULL, "
    "last_id INTEGER NOT NULL, sent INTEGER NOT NULL DEFAULT 0)";
// The game appends while the uploader reads and marks: wait for each other's short transactions.
constexpr int kBusyTimeoutMs = 5000;

// Four 32-bit draws give 32 hex digits. The key identifies the batch across retries, so it is made
// once and then stored.
std::string newBatchKey() {
    std::random_device device;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", device(), device(), device(), device());
    return buf;
}

bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is allocated by SQLite and has to be released with sqlite3_free; where there
        // is none, the connection's own error text is used.
        why = std::string("event store: ") + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(AnalyticsUploaderOptions options)
    : m_options(std::move(options)), m_endpoint(HttpClient::redactedUrl(m_options.url)) {
    // A size of 0 would make LIMIT select nothing, and SQLite reads a negative LIMIT as no limit
    // at all.
    m_options.batchSize = std::max(1, m_options.batchSize);
}

AnalyticsUploader::~AnalyticsUploader() {
    // The thread must be joined before the connection is closed and the secret wiped, because it
    // uses both.
    stop();
    if (m_db) sqlite3_close(m_db);
    wipeSecret(m_options.secret);
}

// The wait doubles with each failure in a row: with a first wait of 2 s and a maximum of 60 s, it
// is 2, 4, 8, 16, 32 and then 60. The exponent stops at 30 to keep the power bounded.
double AnalyticsUploader::backoffSeconds(int failures, double firstSeconds, double maxSeconds) {
    if (failures < 1) return 0.0;
    double wait = firstSeconds * std::pow(2.0, std::min(failures - 1, 30));
    return std::min(wait, maxSeconds);
}

AnalyticsUploader::Stats AnalyticsUploader::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

// ---------------------------------------------------------------- the thread

void AnalyticsUploader::start() {
    if (m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    // Cleared along with m_stopping so that the uploader can be started again after a stop().
    m_abort = false;
    m_thread = std::thread([this] { run(); });
}

void AnalyticsUploader::stop() {
    {
        // Changed under the mutex, so the thread cannot test the flag, miss the notification and
        // then sleep through its whole wait.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // The current HTTP request holds a pointer to this flag, so it must be set before the join,
    // which otherwise waits for the request to run its course.
    m_abort = true;
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void AnalyticsUploader::wake(std::size_t events) {
    {
        std::lock_guard lock(m_mutex);
        // Small writes add up until a full batch is there: with a batch size of 100 and three
        // writes of 40, the third reaches 120 and wakes the thread. Fewer events wait for the idle
        // time to end.
        m_written += events;
        if (m_written < static_cast<std::size_t>(m_options.batchSize)) return;
        m_woken = true;
    }
    m_wake.notify_all();
}

// After a sent batch it goes round again without waiting, which works off a backlog. Nothing to
// send leads to the idle wait, and a failure to the growing one.
void AnalyticsUploader::run() {
    std::minstd_rand jitter(std::random_device{}());
    // Scales a retry wait to between half and all of its length, so 8 s becomes 4 to 8 s and
    // clients that failed together do not all return together.
    std::uniform_real_distribution<double> share(0.5, 1.0);
    int failures = 0;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            // Reset before the upload, not after it: events written while it runs are then still
            // counted and can cut the next idle wait short.
            m_woken = false;
            m_written = 0;
        }
        std::string why;
        Step step = uploadOnce(&why);
        if (step == Step::Sent) {
            if (failures > 0) engine::Log::info("analytics: uploads to " + m_endpoint + " go through again");
            failures = 0;
            continue;
        }
        // A request broken off by stop() is neither counted as a failed try nor logged as one.
        if (m_abort) return;
        double wait = m_options.idleSeconds;
        if (step == Step::Failed) {
            ++failures;
            wait = backoffSeconds(failures, m_options.backoffFirstSeconds, m_options.backoffMaxSeconds) * share(jitter);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", wait);
            engine::Log::warning("analytics: upload to " + m_endpoint + " failed (" + why + "); next try in " +
                                 seconds + " s, the events stay queued");
        }
        std::unique_lock lock(m_mutex);
        // New events end an idle wait but not a wait after a failure, so a busy game cannot defeat
        // the back-off. stop() ends both.
        m_wake.wait_for(lock, std::chrono::duration<double>(wait),
                        [&] { return m_stopping || (step == Step::Nothing && m_woken); });
        if (m_stopping) return;
    }
}

// ---------------------------------------------------------------- one batch

bool AnalyticsUploader::openDb(std::string& why) {
    if (m_db) return true;
    // Opened without the create flag, so a missing store file is an error and not a new, empty
    // database.
    int rc = sqlite3_open_v2(m_options.storeFile.string().c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        why = "cannot open the event store " + m_options.storeFile.string() + " (" +
              (m_db ? sqlite3_errmsg(m_db) : "out of memory") + ")";
        // SQLite can hand back a connection even when opening fails, and it has to be closed.
        // Resetting the pointer lets the next round try afresh.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (!exec(m_db, "PRAGMA synchronous=FULL", why) || !exec(m_db, kCreateBatches, why)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool AnalyticsUploader::openBatch(Batch& batch, bool& none, std::string& why) {
    none = false;
    {
        // An unconfirmed batch comes before any new one, with its old key and range, so a retry
        // repeats the same request.
        Statement open(m_db, "SELECT key, first_id, last_id FROM upload_batches WHERE sent = 0 ORDER BY rowid LIMIT 1");
        if (!open.ok()) return why = std::string("event store: ") + sqlite3_errmsg(m_db), false;
        int rc = open.step();
        if (rc == SQLITE_ROW) {
            batch.key = open.text(0);
            batch.firstId = sqlite3_column_int64(open.get(), 1);
            batch.lastId = sqlite3_column_int64(open.get(), 2);
            return true;
        }
        if (rc != SQLITE_DONE) return why = std::string("event store: ") + sqlite3_errmsg(m_db), false;
    }
    // A new batch is written down, key and range, before it is ever sent.
    if (!exec(m_db, "BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    std::int64_t first = 0, last = 0;
    {
        // Continues after the highest recorded id: with last_id 40, a batch size of 3 and stored
        // ids 41, 42, 44 and 45, the new range is 41 to 44. Gaps do no harm, since the range is
        // read back with BETWEEN.
        Statement next(m_db,
                       "SELECT id FROM events WHERE id > (SELECT coalesce(max(last_id), 0) FROM upload_batches) "
                       "ORDER BY id LIMIT ?1");
        ok = next.ok();
        if (ok) sqlite3_bind_int(next.get(), 1, m_options.batchSize);
        int rc = SQLITE_DONE;
        while (ok && (rc = next.step()) == SQLITE_ROW) {
            std::int64_t id = sqlite3_column_int64(next.get(), 0);
            // Zero can stand for "none yet" because the query returns only ids above 0.
            if (first == 0) first = id;
            last = id;
        }
        if (ok && rc != SQLITE_DONE) ok = false;
    }
    if (ok && first > 0) {
        batch = Batch{newBatchKey(), first, last};
        Statement insert(m_db, "INSERT INTO upload_batches(key, first_id, last_id, sent) VALUES(?1, ?2, ?3, 0)");
        ok = insert.ok();
        if (ok) {
            insert.bindText(1, batch.key);
            sqlite3_bind_int64(insert.get(), 2, first);
            sqlite3_bind_int64(insert.get(), 3, last);
            ok = insert.step() == SQLITE_DONE;
        }
    }
    if (!ok) {
        // The error text is fetched before the rollback, which would replace it with its own
        // result.
        why = std::string("event store: ") + sqlite3_errmsg(m_db);
        std::string ignored;
        exec(m_db, "ROLLBACK", ignored);
        return false;
    }
    if (!exec(m_db, "COMMIT", why)) {
        std::string ignored;
        exec(m_db, "ROLLBACK", ignored);
        return false;
    }
    // Finding no new events is a success with `none` set, which uploadOnce() reports as Nothing
    // and not as a failure.
    none = first == 0;
    return true;
}

bool AnalyticsUploader::buildBody(const Batch& batch, std::string& body, std::int64_t& count, std::string& why) {
    nlohmann::json events = nlohmann::json::array();
    Statement q(m_db,
                "SELECT id, session, seq, game_time, kind, fields FROM events WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    if (!q.ok()) return why = std::string("event store: ") + sqlite3_errmsg(m_db), false;
    sqlite3_bind_int64(q.get(), 1, batch.firstId);
    sqlite3_bind_int64(q.get(), 2, batch.lastId);
    int rc = SQLITE_DONE;
    while ((rc = q.step()) == SQLITE_ROW) {
        nlohmann::json fields = nlohmann::json::parse(q.text(5), nullptr, false);
        if (fields.is_discarded()) fields = q.text(5);  // kept as it stands rather than lost
        events.push_back({{"id", sqlite3_column_int64(q.get(), 0)},
                          {"session", q.text(1)},
                          {"seq", sqlite3_column_int64(q.get(), 2)},
                          {"gameTime", sqlite3_column_double(q.get(), 3)},
                          {"kind", q.text(4)},
                          {"fields", std::move(fields)}});
    }
    if (rc != SQLITE_DONE) return why = std::string("event store: ") + sqlite3_errmsg(m_db), false;
    // Counted before the array is moved into the document below.
    count = static_cast<std::int64_t>(events.size());
    nlohmann::json doc = {{"batch", batch.key}, {"gameKey", m_options.gameKey}, {"events", std::move(events)}};
    // Invalid UTF-8 is replaced; the default handling would throw and stop the thread at the same
    // batch each time.
    body = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return true;
}

// Marking and pruning share one transaction, so the table never shows one without the other.
bool AnalyticsUploader::markSent(const Batch& batch, std::string& why) {
    if (!exec(m_db, "BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    {
        Statement sent(m_db, "UPDATE upload_batches SET sent = 1 WHERE key = ?1");
        ok = sent.ok();
        if (ok) {
            sent.bindText(1, batch.key);
            ok = sent.step() == SQLITE_DONE;
        }
    }
    if (ok) {
        // The newest confirmed batch stays: it says where the next one starts.
        Statement prune(m_db, "DELETE FROM upload_batches WHERE sent = 1 AND last_id < ?1");
        // Confirming a batch that ends at 80 deletes a sent one ending at 40 and keeps the row for
        // 80. With no row left, openBatch() would start from id 0 and send everything again.
        ok = prune.ok();
        if (ok) {
            sqlite3_bind_int64(prune.get(), 1, batch.lastId);
            ok = prune.step() == SQLITE_DONE;
        }
    }
    if (!ok || !exec(m_db, "COMMIT", why)) {
        if (!ok) why = std::string("event store: ") + sqlite3_errmsg(m_db);
        std::string ignored;
        exec(m_db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

AnalyticsUploader::Step AnalyticsUploader::uploadOnce(std::string* whyOut) {
    std::string why;
    // Captures `why` by reference, so it reports whatever the failing step has just written there.
    auto failed = [&] {
        if (whyOut) *whyOut = why;
        std::lock_guard lock(m_mutex);
        ++m_stats.failures;
        return Step::Failed;
    };
    if (!openDb(why)) return failed();
    Batch batch;
    bool none = false;
    if (!openBatch(batch, none, why)) return failed();
    if (none) return Step::Nothing;
    std::string body;
    std::int64_t count = 0;
    if (!buildBody(batch, body, count, why)) return failed();

    HttpRequest request;
    request.method = "POST";
    request.url = m_options.url;
    request.body = body;
    request.timeoutSeconds = m_options.timeoutSeconds;
    // Connecting gets at most 5 s of the total: a timeout of 30 gives 5, a timeout of 3 gives 3.
    request.connectSeconds = std::min(m_options.timeoutSeconds, 5.0);
    request.abort = &m_abort;
    // The signature covers exactly the bytes of the body being sent, so the body must not be
    // changed after this point.
    request.headers = {"Content-Type: application/json", "Idempotency-Key: " + batch.key,
                       "X-Twofold-Game-Key: " + m_options.gameKey,
                       "X-Twofold-Signature: sha256=" + hmacSha256Hex(m_options.secret, body)};
    HttpResponse response = HttpClient::perform(request);
    if (response.error != HttpError::None) {
        why = std::string(httpErrorName(response.error)) + ": " + response.errorText;
        return failed();
    }
    // Any status that does not count as ok leaves the batch unconfirmed, and the next round sends
    // it again.
    if (!response.ok()) {
        why = "HTTP " + std::to_string(response.status);
        return failed();
    }
    if (!markSent(batch, why)) return failed();  // the collector drops the resend by its key
    std::lock_guard lock(m_mutex);
    m_stats.eventsSent += count;
    ++m_stats.batchesSent;
    return Step::Sent;
}

// Uses its own read-only connection, so it needs no uploader. A result of -1 means that the store
// could not be opened or queried, as distinct from 0 for nothing waiting.
std::int64_t AnalyticsUploader::unsentCount(const std::filesystem::path& storeFile) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storeFile.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::int64_t count = -1;
    {
        // A store that no uploader has opened lacks the batch table, and then all its events count
        // as unsent.
        bool hasBatches = false;
        Statement t(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'upload_batches'");
        if (t.ok()) hasBatches = t.step() == SQLITE_ROW;
        // Looks at confirmed batches only, unlike openBatch(): with 1 to 40 confirmed and 41 to 80
        // merely recorded, the latter still count.
        Statement q(db, hasBatches ? "SELECT count(*) FROM events WHERE id > (SELECT coalesce(max(last_id), 0) FROM "
                                     "upload_batches WHERE sent = 1)"
                                   : "SELECT count(*) FROM events");
        if (q.ok() && q.step() == SQLITE_ROW) count = sqlite3_column_int64(q.get(), 0);
    }
    sqlite3_close(db);
    return count;
}

}  // namespace services
