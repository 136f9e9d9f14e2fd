/*
 * Keeps configuration texts by key in three layers: fetched but not yet activated, active, and
 * defaults. A fetch, answered by the simulated profile or over HTTP when a URL is set, fills
 * m_fetched; activateAsync() copies that into m_active, where getString() looks before m_defaults.
 * Results come back through update(), which has to be called regularly on the thread that uses the
 * service: it runs the queued steps and collects the HTTP answer. The worker thread touches
 * nothing but its HttpFetch and its own request, so the service's members are used without a lock.
 */
#include "services/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
#include "services/http/HttpClient.h"

namespace services {
namespace {

RemoteConfigService* g_instance = nullptr;

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The document's members as the service keeps them: a text stays itself, anything else is kept
/// as its compact JSON text. Nothing when the document is not a JSON object.
std::optional<std::map<std::string, std::string, std::less<>>> valuesOf(std::string_view text) {
    // The false turns a parse error into a discarded value in place of an exception. {"a": "x",
    // "n": 3, "o": {"k": 1}} gives a = x, n = 3 and o = {"k":1}, so the text "3" and the number 3
    // end up the same.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return values;
}

}  // namespace

/// One GET on its own thread; the main thread reads the answer once `done` is set.
struct RemoteConfigService::HttpFetch {
    std::atomic<bool> abort{false};
    // Set last by the worker, so a reader that sees it true also sees the whole response.
    std::atomic<bool> done{false};
    HttpResponse response;  // written by the worker before `done`, read by the main thread after
    std::function<void(FetchTaskStatus)> then;
    std::string url;  // redacted, for log lines
};

RemoteConfigSettings RemoteConfigSettings::load(const std::filesystem::path& dataDir) {
    RemoteConfigSettings settings;
    if (dataDir.empty()) return settings;
    std::filesystem::path path = dataDir / kFileName;
    std::optional<std::string> text = readText(path);
    if (!text) return settings;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("url") || !doc["url"].is_string()) {
        engine::Log::error("remote config: " + path.string() + " is not {\"url\": text}; it is ignored");
        return settings;
    }
    settings.url = doc["url"].get<std::string>();
    return settings;
}

RemoteConfigService::RemoteConfigService(RemoteConfigServiceOptions options) : m_options(std::move(options)) {
    if (!m_options.realTime) {
        auto start = std::chrono::steady_clock::now();
        m_options.realTime = [start] {
            if (engine::World* w = engine::World::currentOrNull()) return w->time().realTime();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    // Chosen so that now() equals the wall clock at this moment and then follows realTime alone.
    // With the wall at 1000 and realNow() at 20 the start is 980, and five seconds later now()
    // gives 1005. The clock above must be set first, as realNow() calls it.
    if (m_options.startEpochSeconds <= 0.0) {
        m_options.startEpochSeconds =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - realNow();
    }
    if (!m_options.url.empty()) loadCache();
}

RemoteConfigService::~RemoteConfigService() {
    // The flag goes up first, so the join need not wait out the request's timeout; destroying a
    // joinable std::thread would end the program. The fetch's continuation is not called.
    if (m_http) m_http->abort = true;
    if (m_httpThread.joinable()) m_httpThread.join();
    if (g_instance == this) g_instance = nullptr;
}

RemoteConfigService* RemoteConfigService::instance() { return g_instance; }

void RemoteConfigService::setInstance(RemoteConfigService* service) { g_instance = service; }

double RemoteConfigService::realNow() const { return m_options.realTime(); }

double RemoteConfigService::now() const { return m_options.startEpochSeconds + realNow(); }

std::string RemoteConfigService::formatTime(double epochSeconds) {
    auto t = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

void RemoteConfigService::schedule(double delaySeconds, std::function<void()> run) {
    // Even a delay of 0 does not run the step here but in a later update(), so the caller has
    // returned before its continuation is called.
    m_pending.push_back(Pending{realNow() + delaySeconds, m_nextOrder++, std::move(run)});
}

// ---------------------------------------------------------------- start-up

void RemoteConfigService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    DependencyStatus status = m_options.profile.dependency;
    schedule(0.0, [then = std::move(then), status] {
        if (then) then(status);
    });
}

void RemoteConfigService::setDefaultsAsync(std::map<std::string, std::string, std::less<>> defaults,
                                           std::function<void()> then) {
    // The defaults are replaced as a whole, not merged, and only when update() runs this step;
    // until then getString() uses the old ones.
    schedule(0.0, [this, defaults = std::move(defaults), then = std::move(then)]() mutable {
        m_defaults = std::move(defaults);
        if (then) then();
    });
}

// ---------------------------------------------------------------- fetch and activate

void RemoteConfigService::fetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> then) {
    // Answered without a request only if the last fetch succeeded and is young enough: fetched at
    // 1000 with an expiration of 3600, a call at 4000 is cached and one at 4600 is not. Values
    // read by loadCache() do not count, as it leaves m_everFetched alone; an expiration of 0 is
    // never served this way.
    const bool cached = m_everFetched && m_info.lastFetchStatus == LastFetchStatus::Success &&
                        cacheExpirationSeconds > 0.0 && now() - m_info.fetchTime < cacheExpirationSeconds;
    if (cached) {
        schedule(0.0, [then = std::move(then)] {
            if (then) then(FetchTaskStatus::Completed);
        });
        return;
    }
    if (!m_options.url.empty()) {
        startHttpFetch(std::move(then));
        return;
    }
    m_info.lastFetchStatus = LastFetchStatus::Pending;
    schedule(m_options.profile.latencySeconds, [this, then = std::move(then)] {
        FetchTaskStatus status = FetchTaskStatus::Completed;
        answerFetch(status);
        if (then) then(status);
    });
}

void RemoteConfigService::answerFetch(FetchTaskStatus& status) {
    FetchOutcome outcome = m_options.profile.fetch;
    // A throttle window from an earlier fetch refuses every fetch until it ends.
    if (m_info.lastFetchFailureReason == FetchFailureReason::Throttled && now() < m_info.throttledEndTime)
        outcome = FetchOutcome::Throttled;
    switch (outcome) {
        case FetchOutcome::Success:
            status = FetchTaskStatus::Completed;
            m_info.lastFetchStatus = LastFetchStatus::Success;
            m_info.fetchTime = now();
            m_fetched = m_options.profile.values;
            m_hasFetched = true;
            m_everFetched = true;
            break;
        case FetchOutcome::Failure:
            status = FetchTaskStatus::Faulted;
            m_info.lastFetchStatus = LastFetchStatus::Failure;
            m_info.lastFetchFailureReason = FetchFailureReason::Error;
            break;
        case FetchOutcome::Throttled:
            status = FetchTaskStatus::Faulted;
            m_info.lastFetchStatus = LastFetchStatus::Failure;
            // A refusal inside a running window must not lengthen it. With 60 seconds of
            // throttling, a first refusal at 100 sets the end to 160; a fetch at 130 leaves it
            // there, and one refused at 170 moves it to 230. The reason is set afterwards because
            // this test needs the old one.
            if (m_info.lastFetchFailureReason != FetchFailureReason::Throttled || now() >= m_info.throttledEndTime)
                m_info.throttledEndTime = now() + m_options.profile.throttleSeconds;
            m_info.lastFetchFailureReason = FetchFailureReason::Throttled;
            break;
        case FetchOutcome::Pending:
            // The task ends as completed while the info still says pending, so a caller has to
            // read both.
            status = FetchTaskStatus::Completed;
            m_info.lastFetchStatus = LastFetchStatus::Pending;
            break;
        case FetchOutcome::Cancelled:
            status = FetchTaskStatus::Cancelled;
            m_info.lastFetchStatus = LastFetchStatus::Failure;
            m_info.lastFetchFailureReason = FetchFailureReason::Invalid;
            break;
        case FetchOutcome::Faulted:
            status = FetchTaskStatus::Faulted;
            m_info.lastFetchStatus = LastFetchStatus::Failure;
            m_info.lastFetchFailureReason = FetchFailureReason::Invalid;
            break;
    }
}

void RemoteConfigService::activateAsync(std::function<void(bool)> then) {
    schedule(0.0, [this, then = std::move(then)] {
        // Compared before the assignment, which would make them equal. Clearing m_hasFetched makes
        // a second activation without a new fetch report false.
        bool changed = m_hasFetched && m_fetched != m_active;
        if (m_hasFetched) m_active = m_fetched;
        m_hasFetched = false;
        if (then) then(changed);
    });
}

std::string RemoteConfigService::getString(std::string_view key) const {
    // The active map is a whole document, not merged with the defaults: a key the server dropped
    // falls back to its default, while one sent with an empty text hides it.
    if (auto it = m_active.find(key); it != m_active.end()) return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return {};
}

// ---------------------------------------------------------------- over HTTP

void RemoteConfigService::startHttpFetch(std::function<void(FetchTaskStatus)> then) {
    if (m_http) {
        // One request at a time: the new task ends at once and says the last fetch is pending.
        schedule(0.0, [then = std::move(then)] {
            if (then) then(FetchTaskStatus::Completed);
        });
        return;
    }
    if (m_info.lastFetchFailureReason == FetchFailureReason::Throttled && now() < m_info.throttledEndTime) {
        // Inside the window the server named: not asked again.
        m_info.lastFetchStatus = LastFetchStatus::Failure;
        schedule(0.0, [then = std::move(then)] {
            if (then) then(FetchTaskStatus::Faulted);
        });
        return;
    }
    // Assigning to a std::thread that is still joinable would end the program.
    if (m_httpThread.joinable()) m_httpThread.join();
    m_info.lastFetchStatus = LastFetchStatus::Pending;
    // Shared by the service and the worker's lambda, so the response and the abort flag live as
    // long as either needs them.
    auto fetch = std::make_shared<HttpFetch>();
    fetch->then = std::move(then);
    fetch->url = HttpClient::redactedUrl(m_options.url);
    HttpRequest request;
    request.url = m_options.url;
    request.timeoutSeconds = m_options.timeoutSeconds;
    request.connectSeconds = std::min(m_options.timeoutSeconds, 5.0);
    request.headers.push_back("Accept: application/json");
    // m_etag goes with m_cached: a server that still holds the same version may answer 304 without
    // a body, and finishHttpFetch() then takes the values from m_cached.
    if (!m_etag.empty()) request.headers.push_back("If-None-Match: " + m_etag);
    m_http = fetch;
    m_httpThread = std::thread([fetch, request = std::move(request)]() mutable {
        request.abort = &fetch->abort;
        fetch->response = HttpClient::perform(request);
        fetch->done = true;
    });
}

void RemoteConfigService::cancelFetch() {
    // This only asks: the fetch ends in a later update(), normally as Cancelled, but an answer
    // that was already complete is handled as usual.
    if (m_http) m_http->abort = true;
}

void RemoteConfigService::finishHttpFetch() {
    // Taken out of m_http and joined before anything else, so that the continuation at the end may
    // start another fetch. The local pointer keeps the response alive meanwhile.
    std::shared_ptr<HttpFetch> fetch = std::move(m_http);
    m_http.reset();
    if (m_httpThread.joinable()) m_httpThread.join();
    const HttpResponse& r = fetch->response;
    auto fail = [this](FetchFailureReason reason) {
        m_info.lastFetchStatus = LastFetchStatus::Failure;
        m_info.lastFetchFailureReason = reason;
    };
    FetchTaskStatus status = FetchTaskStatus::Faulted;
    // Transfer errors are sorted out before the status, since a transfer that broke off can still
    // carry a status of 200.
    if (r.error == HttpError::Aborted) {
        status = FetchTaskStatus::Cancelled;
        fail(FetchFailureReason::Invalid);
        engine::Log::info("remote config: the fetch from " + fetch->url + " was cancelled");
    } else if (r.error == HttpError::TooManyRedirects) {
        fail(FetchFailureReason::Invalid);
        engine::Log::error("remote config: " + fetch->url + " redirects in a loop; the last values stay");
    } else if (r.error != HttpError::None) {
        fail(FetchFailureReason::Error);
        engine::Log::error("remote config: fetching " + fetch->url + " failed (" + httpErrorName(r.error) + ": " +
                           r.errorText + "); the last values stay");
    } else if (r.status == 304 && !m_etag.empty()) {
        // Counts as a fresh success: fetchTime moves on, so the cache expiration starts again. A
        // 304 received while m_etag is empty ends as a plain failure below.
        status = FetchTaskStatus::Completed;
        m_info.lastFetchStatus = LastFetchStatus::Success;
        m_info.fetchTime = now();
        m_fetched = m_cached;
        m_hasFetched = true;
        m_everFetched = true;
        engine::Log::info("remote config: " + fetch->url + " is unchanged (ETag " + m_etag + ")");
    } else if (r.status == 429 || (r.status == 503 && !r.header("retry-after").empty())) {
        // A 503 gets here only with a Retry-After header, a 429 with or without. "120" sets the
        // window to 120 seconds; no header, a date or a number of nine digits or more leaves the
        // profile's default.
        double wait = m_options.profile.throttleSeconds;
        const std::string after = r.header("retry-after");
        if (!after.empty() && after.find_first_not_of("0123456789") == std::string::npos && after.size() < 9)
            wait = std::stod(after);
        fail(FetchFailureReason::Throttled);
        m_info.throttledEndTime = now() + wait;
        engine::Log::warning("remote config: " + fetch->url + " answered " + std::to_string(r.status) +
                             "; not asked again before " + formatTime(m_info.throttledEndTime));
    } else if (r.status < 200 || r.status >= 300) {
        fail(FetchFailureReason::Error);
        engine::Log::error("remote config: " + fetch->url + " answered HTTP " + std::to_string(r.status) +
                           "; the last values stay");
    } else if (auto values = valuesOf(r.body)) {
        status = FetchTaskStatus::Completed;
        m_info.lastFetchStatus = LastFetchStatus::Success;
        m_info.fetchTime = now();
        m_fetched = *values;
        m_hasFetched = true;
        m_everFetched = true;
        // Set before saveCache(), which writes m_cached and fetchTime to the file. If the answer
        // has no ETag, the stored one is cleared and the next request is unconditional.
        m_cached = *values;
        saveCache(r.header("etag"));
        engine::Log::info("remote config: fetched " + std::to_string(values->size()) + " values from " + fetch->url);
    } else {
        fail(FetchFailureReason::Invalid);
        engine::Log::error("remote config: the answer of " + fetch->url +
                           " is not a JSON object of key to text; the last values stay");
    }
    if (fetch->then) fetch->then(status);
}

void RemoteConfigService::loadCache() {
    if (m_options.cacheFile.empty()) return;
    std::optional<std::string> text = readText(m_options.cacheFile);
    if (!text) return;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    std::optional<std::map<std::string, std::string, std::less<>>> values;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("values") && doc["values"].is_object())
        values = valuesOf(doc["values"].dump());
    if (!values) {
        engine::Log::error("remote config: the cached document " + m_options.cacheFile.string() +
                           " is damaged; it is ignored");
        return;
    }
    m_cached = *values;
    // Active at once, without activateAsync(). The ETag is taken only after the values proved
    // readable: otherwise a 304 could confirm values that are not there.
    m_active = *values;
    if (doc.contains("etag") && doc["etag"].is_string()) m_etag = doc["etag"].get<std::string>();
    engine::Log::info("remote config: " + std::to_string(m_active.size()) + " values from the cached document");
}

void RemoteConfigService::saveCache(const std::string& etag) {
    m_etag = etag;
    if (m_options.cacheFile.empty()) return;
    nlohmann::json doc = {{"etag", etag}, {"fetch_time", m_info.fetchTime}, {"values", m_cached}};
    std::filesystem::path tmp = m_options.cacheFile;
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2);
        // Flushed so that a full disk shows in the stream's state before the rename; on failure
        // the previous cache file stays. The block closes the file before it is renamed.
        out.flush();
        if (!out) {
            engine::Log::error("remote config: cannot write the cached document " + tmp.string());
            return;
        }
    }
    // Renamed into place: a killed write never leaves half a document as the cache.
    std::filesystem::rename(tmp, m_options.cacheFile, ec);
    if (ec) engine::Log::error("remote config: cannot keep the cached document: " + ec.message());
}

// ---------------------------------------------------------------- vendor events

void RemoteConfigService::logEvent(std::string_view name) {
    // Trimmed in bulk, not per event: with kKeptEvents at 100, the call that finds 200 events
    // erases 101, keeps 99 and appends one, so the latest 100 remain.
    if (m_events.size() >= 2 * kKeptEvents)
        m_events.erase(m_events.begin(), m_events.end() - static_cast<std::ptrdiff_t>(kKeptEvents - 1));
    m_events.emplace_back(name);
    engine::Trace::write(engine::TraceRecord("vendor").add("event", name));
}

// ---------------------------------------------------------------- frame work

void RemoteConfigService::update() {
    // Handled ahead of the queue, so a step without delay that its continuation schedules can
    // still run in this same update.
    if (m_http && m_http->done) finishHttpFetch();
    if (m_pending.empty()) return;
    const double t = realNow();
    // Snapshot the due ones first: a continuation may schedule the next step, which waits for a
    // later update.
    std::vector<Pending> due;
    // Moves the due steps to the tail; the 1e-9 absorbs rounding in the sum of time and delay,
    // which could push a step one update back.
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                       [t](const Pending& p) { return p.dueRealTime > t + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
    m_pending.erase(split, m_pending.end());
    // Order of scheduling, not due time: at 10.5 a step numbered 1 and due at 10.3 runs before one
    // numbered 2 and due at 10.0.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due)
        p.run();
}

}  // namespace services
