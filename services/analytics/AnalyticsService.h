#pragma once
// Stand-in for the outside analytics service: design, progression, resource and ad events, named
// timers, the first custom dimension and the remote configuration.
//
// Every event goes to the run's trace as {"kind":"analytics","event":...} and into the local
// event store in the order sent. Events are queued when handed over and written as one batch by
// flush(), which the AnalyticsSystem calls at the end of every frame: a batch holds at most one
// frame's events. The remote configuration becomes ready a short while (real time) after
// initialise(), with the values of the remote file (a JSON object of key → text); then the
// "updated" listeners run, on the main thread, inside update().
//
// The account keys come from <data folder>/analytics.json {"gameKey": "...", "secretKey": "...",
// "url": "..."} (AnalyticsSettings); without that file the service still works and says that
// events stay local. With an endpoint (the settings' "url", or options.uploadUrl, which wins) the
// stored events are uploaded in the background by an AnalyticsUploader, signed with the secret;
// the secret is never logged, traced or sent. Events are sent from the main thread; the queue is locked all the same,
// so a send never collides with a flush.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsEventKinds.h"
#include "services/analytics/AnalyticsEventStore.h"
#include "services/analytics/AnalyticsUploader.h"

namespace services {

struct AnalyticsServiceOptions {
    std::filesystem::path dataDir;     // settings file and event store; empty: memory only
    std::filesystem::path remoteFile;  // the server's remote values; empty: none
    double remoteDelaySeconds = 0.5;   // real seconds from initialise() to ready
    std::function<double()> realTime;  // seconds; default: the running world's real time
    std::function<double()> gameTime;  // seconds; default: the running world's game time
    std::string uploadUrl;             // the collector; empty: the settings' "url", if any
    AnalyticsUploaderOptions upload;   // batch size, waits and timeout of the uploads (keys and URL are set here)
};

class AnalyticsService {
public:
    static constexpr const char* kSettingsFileName = "analytics.json";

    explicit AnalyticsService(AnalyticsServiceOptions options);
    ~AnalyticsService();  // flushes what is queued
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // The program's one service
    /// The service the game talks to; null until the program installs one.
    static AnalyticsService* instance();
    /// Installs the game's service (null removes it). A service that is destroyed removes itself.
    static void setInstance(AnalyticsService* service);

    // Start-up
    /// Reads the account keys from the settings file and starts the remote-configuration fetch.
    /// A second call does nothing.
    void initialise();
    bool initialised() const { return m_initialised; }
    /// The game key from the settings, empty without settings.
    const std::string& gameKey() const { return m_gameKey; }

    // Events
    void addDesignEvent(std::string_view eventId);
    /// One to three progression texts; empty trailing texts are left out.
    void addProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2 = {},
                             std::string_view p3 = {});
    /// The same with an integer score.
    void addProgressionEventWithScore(ProgressionStatus status, std::string_view p1, std::string_view p2,
                                      std::string_view p3, int score);
    void addResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId);
    /// An ad step; `durationMs` when the step has a length (a rewarded video's watch time).
    void addAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement,
                    std::optional<std::int64_t> durationMs = std::nullopt);
    /// Sets the first custom dimension (the A/B bucket); sent as a "dimension" event.
    void setCustomDimension01(std::string_view value);
    const std::string& customDimension01() const { return m_dimension01; }

    // Named timers, measured in real time
    void startTimer(std::string_view name);
    void pauseTimer(std::string_view name);
    void resumeTimer(std::string_view name);
    /// Stops and forgets the timer; milliseconds it ran unpaused (0 for an unknown name).
    std::int64_t stopTimer(std::string_view name);

    // Remote configuration
    bool isRemoteConfigsReady() const { return m_remoteReady; }
    /// The remote text for `key`, or `fallback` when not ready or without that key.
    std::string getRemoteConfigsValueAsString(std::string_view key, std::string_view fallback) const;
    /// Called once the remote configuration was updated; returns an id for removal.
    int addRemoteConfigsListener(std::function<void()> listener);
    void removeRemoteConfigsListener(int id);

    // Frame work (the AnalyticsSystem calls these)
    /// Makes the remote configuration ready when its time has come (listeners run here).
    void update();
    /// Writes every queued event to the store as one batch.
    void flush();
    /// Events handed over and not yet flushed.
    size_t pendingCount() const;

    /// The event store (tests and the report read it).
    AnalyticsEventStore& store() { return *m_store; }
    /// The background uploader; null when events stay local.
    AnalyticsUploader* uploader() { return m_uploader.get(); }

private:
    struct Timer {
        double startedAt = 0.0;  // real seconds when last started or resumed
        double accumulated = 0.0;
        bool paused = false;
    };

    void send(const char* kind, const std::string& fields);
    void loadSettings();
    void loadRemoteFile();
    double now() const;

    AnalyticsServiceOptions m_options;
    std::unique_ptr<AnalyticsEventStore> m_store;
    std::string m_session;
    std::string m_gameKey;
    bool m_initialised = false;
    std::string m_dimension01;

    mutable std::mutex m_mutex;  // guards the queue, the sequence and the timers
    std::vector<AnalyticsEventStore::Event> m_queue;
    std::int64_t m_seq = 0;
    std::map<std::string, Timer, std::less<>> m_timers;

    std::map<std::string, std::string, std::less<>> m_remoteValues;
    std::optional<double> m_remoteDueAt;
    bool m_remoteReady = false;
    std::vector<std::pair<int, std::function<void()>>> m_remoteListeners;
    int m_nextListenerId = 1;

    std::unique_ptr<AnalyticsUploader> m_uploader;  // after the store: stops before it closes
};

}  // namespace services
