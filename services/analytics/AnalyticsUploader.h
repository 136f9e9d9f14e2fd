#pragma once
// Sends the events of the local store (analytics.sqlite) to the studio's collector, in the
// background, on its own thread and its own database connection: the frame loop never waits on
// the network.
//
// Delivery is at least once, and exactly once at a collector that drops repeated batch keys:
// a batch (a run of store ids, at most batchSize events) is written to the store with a random
// key *before* it is sent, and is sent again with that same key until an answer in 2xx comes;
// only then are its events marked sent. A kill at any moment therefore either resends the same
// batch under the same key or starts the next one; an event is never left out or given a second
// key. Failures (no network, a timeout, any other status) wait with exponential backoff and
// jitter, from backoffFirstSeconds doubling up to backoffMaxSeconds; nothing is dropped.
//
// The request: POST url, a JSON body {"batch": key, "gameKey": ..., "events": [{"id", "session",
// "seq", "gameTime", "kind", "fields"}...]}, with the headers Idempotency-Key (the batch key),
// X-Twofold-Game-Key and X-Twofold-Signature: sha256=<hex HMAC-SHA256 of the body under the
// secret>. The secret is never sent, logged or written.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace services {

struct AnalyticsUploaderOptions {
    std::filesystem::path storeFile;  // the event store's file
    std::string url;                  // the collector's endpoint, http:// or https://
    std::string gameKey;
    std::string secret;                // signs each body; wiped by the uploader
    int batchSize = 100;               // events per request
    double idleSeconds = 5.0;          // between looks at the store when nothing waits (wake() cuts it short)
    double backoffFirstSeconds = 1.0;  // the wait after the first failure
    double backoffMaxSeconds = 300.0;  // the longest wait
    double timeoutSeconds = 15.0;      // one request, connection included
};

class AnalyticsUploader {
public:
    /// What one attempt did.
    enum class Step { Sent, Nothing, Failed };

    struct Stats {
        std::int64_t eventsSent = 0;
        std::int64_t batchesSent = 0;
        std::int64_t failures = 0;  // failed attempts in all
    };

    explicit AnalyticsUploader(AnalyticsUploaderOptions options);
    ~AnalyticsUploader();  // stops the thread (an exchange in flight is abandoned and resent later)
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // In the background
    /// Starts the upload thread.
    void start();
    /// Stops it: an exchange in flight is abandoned; its batch is resent by the next run.
    void stop();
    /// `events` more are in the store: an idle thread looks at once when a whole batch waits,
    /// else at its next idle look (a batch a frame would cost a request a frame).
    void wake(std::size_t events);

    // In the foreground (the upload command, tests); not while the thread runs
    /// Sends one batch (the unconfirmed one first); `why` says what failed.
    Step uploadOnce(std::string* why = nullptr);

    Stats stats() const;
    /// The redacted endpoint, for log lines.
    const std::string& endpoint() const { return m_endpoint; }

    /// Events in the store not yet confirmed by the collector; -1 when the store cannot be read.
    static std::int64_t unsentCount(const std::filesystem::path& storeFile);
    /// The wait after `failures` failures in a row (1 or more), before jitter.
    static double backoffSeconds(int failures, double firstSeconds, double maxSeconds);

private:
    struct Batch {
        std::string key;
        std::int64_t firstId = 0;
        std::int64_t lastId = 0;
    };
    void run();
    bool openDb(std::string& why);
    bool openBatch(Batch& batch, bool& none, std::string& why);
    bool buildBody(const Batch& batch, std::string& body, std::int64_t& count, std::string& why);
    bool markSent(const Batch& batch, std::string& why);

    AnalyticsUploaderOptions m_options;
    std::string m_endpoint;
    sqlite3* m_db = nullptr;  // used by one thread at a time

    std::thread m_thread;
    mutable std::mutex m_mutex;  // guards the flags below and the stats
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_woken = false;
    std::size_t m_written = 0;  // events written since the thread last looked
    std::atomic<bool> m_abort{false};
    Stats m_stats;
};

}  // namespace services
