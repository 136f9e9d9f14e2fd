#pragma once
// Stand-in for the outside remote-configuration service and its vendor's event log.
//
// Every operation that the real service answers asynchronously takes a continuation; the
// continuations run on the main thread, inside update(), which the RemoteConfigSystem calls at
// the start of every frame. A continuation never runs inside the call that asked for it. The
// profile (RemoteConfigProfile) decides the dependency check's answer, how a fetch ends, its
// latency (real time) and the server's values.
//
// Values: a key answers its activated fetched value, else its default, else "". Fetched values
// wait until activate. Times (fetch time, throttle end) are wall-clock seconds since the Unix
// epoch, counted from a start moment plus the run's real time, so a headless run given a fixed
// start moment stays deterministic. Main thread only.
//
// Over HTTP (options.url set): a fetch is one GET of the studio's configuration document (a JSON
// object of key -> text) on a worker thread; update() picks the answer up, so no frame ever waits
// on the network. The profile then decides only the dependency check. Transport results map to
// the outcomes above: 2xx with a JSON object -> success; 304 (the cached document's ETag still
// holds) -> success with the cached values; 429, or 503 with Retry-After -> throttled until the
// time the server names (else the profile's throttle); a timeout, an unreachable host or another
// HTTP error -> failure; a body that is not a JSON object or a redirect loop -> faulted; a fetch
// asked while one is in flight -> pending; cancelFetch() -> cancelled. The last good document
// and its ETag are kept in options.cacheFile: its values are the active ones from the start, so
// an offline start serves them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/remoteconfig/RemoteConfigProfile.h"
#include "services/remoteconfig/RemoteConfigTypes.h"

namespace services {

struct RemoteConfigServiceOptions {
    RemoteConfigProfile profile;
    std::function<double()> realTime;  // seconds; default: the running world's real time
    double startEpochSeconds = 0.0;    // wall clock at real time 0; 0: the system clock at construction

    // Over HTTP
    std::string url;                  // the configuration document; empty: the profile answers
    std::filesystem::path cacheFile;  // the last good document and its ETag; empty: none kept
    double timeoutSeconds = 10.0;     // one fetch, connection included
};

/// The remote-configuration settings of a data folder: <data>/remote_config.json {"url": "..."}.
struct RemoteConfigSettings {
    static constexpr const char* kFileName = "remote_config.json";
    static constexpr const char* kCacheFileName = "remote_config.cache.json";
    std::string url;  // empty: no settings file or no url in it
    /// Reads the file; a missing file gives empty settings, a bad one is logged and ignored.
    static RemoteConfigSettings load(const std::filesystem::path& dataDir);
};

/// What the service knows about the last fetch.
struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    double throttledEndTime = 0.0;  // epoch seconds; meaningful after a throttled fetch
    double fetchTime = 0.0;         // epoch seconds of the last successful fetch; 0 before one
};

class RemoteConfigService {
public:
    /// The vendor's name of the default app instance.
    static constexpr const char* kDefaultAppName = "[DEFAULT]";

    explicit RemoteConfigService(RemoteConfigServiceOptions options = {});
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // The program's one service
    /// The service the game talks to; null until the program installs one.
    static RemoteConfigService* instance();
    /// Installs the game's service (null removes it). A service that is destroyed removes itself.
    static void setInstance(RemoteConfigService* service);

    // Start-up
    /// Checks (and would fix) the platform dependencies; `then` gets the profile's status.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> then);
    /// The default app instance's name; the service must be available.
    const char* defaultAppInstance() const { return kDefaultAppName; }
    /// Takes the default value of every key; `then` runs once they are in force.
    void setDefaultsAsync(std::map<std::string, std::string, std::less<>> defaults, std::function<void()> then);

    // Fetch and activate
    /// Asks the server for its values unless a successful fetch is younger than
    /// `cacheExpirationSeconds`; `then` gets how the task ended after the profile's latency.
    void fetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> then);
    const RemoteConfigInfo& info() const { return m_info; }
    /// Abandons the fetch in flight (HTTP only): its continuation gets Cancelled.
    void cancelFetch();
    /// A fetch is waiting for its answer.
    bool fetchInFlight() const { return m_http != nullptr; }
    /// The ETag of the cached document ("" without one).
    const std::string& etag() const { return m_etag; }
    /// Makes the last fetched values the active ones (from the next update on); `then` gets
    /// whether anything new became active.
    void activateAsync(std::function<void(bool)> then = {});
    /// The key's value as text: activated fetched value, else default, else "".
    std::string getString(std::string_view key) const;

    // The vendor's event log
    /// Logs a named event; traced as {"kind":"vendor","event":name}.
    void logEvent(std::string_view name);
    /// The events logged, in order: at least the last kKeptEvents of them. Older ones are dropped
    /// in blocks, so a long run (the game logs a few events every level) keeps its size.
    const std::vector<std::string>& loggedEvents() const { return m_events; }
    static constexpr std::size_t kKeptEvents = 256;

    // Time
    /// Wall-clock seconds since the Unix epoch, as the service counts them.
    double now() const;
    /// "YYYY-MM-DD HH:MM:SS" (UTC) of epoch seconds.
    static std::string formatTime(double epochSeconds);

    // Frame work (the RemoteConfigSystem calls this)
    /// Runs every continuation whose moment has come, in the order they were scheduled.
    void update();
    /// Continuations not yet run.
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        double dueRealTime = 0.0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    void schedule(double delaySeconds, std::function<void()> run);
    double realNow() const;
    void answerFetch(FetchTaskStatus& status);
    struct HttpFetch;
    void startHttpFetch(std::function<void(FetchTaskStatus)> then);
    void finishHttpFetch();
    void loadCache();
    void saveCache(const std::string& etag);

    RemoteConfigServiceOptions m_options;
    RemoteConfigInfo m_info;
    std::map<std::string, std::string, std::less<>> m_defaults;
    std::map<std::string, std::string, std::less<>> m_fetched;
    std::map<std::string, std::string, std::less<>> m_active;
    bool m_hasFetched = false;  // fetched values wait for activation
    bool m_everFetched = false;
    std::vector<Pending> m_pending;
    std::uint64_t m_nextOrder = 1;
    std::vector<std::string> m_events;

    std::shared_ptr<HttpFetch> m_http;  // the fetch in flight
    std::thread m_httpThread;
    std::string m_etag;                                        // of the cached document
    std::map<std::string, std::string, std::less<>> m_cached;  // the cached document's values
};

}  // namespace services
