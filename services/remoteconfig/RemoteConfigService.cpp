/*
 * Simulates a remote-configuration server with a queue of delayed continuations. The asynchronous
 * calls put a closure into m_pending through schedule(), and update() later runs those that are
 * due. Values pass through two steps: a successful answerFetch() fills m_fetched, and
 * activateAsync() moves them into force in m_active, where getString() looks before the defaults.
 * m_info carries the outcome of the last fetch and steers both the cache check and the throttle
 * window. Nothing progresses unless update() is called.
 */
#include "services/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"

namespace services {
namespace {

RemoteConfigService* g_instance = nullptr;

}  // namespace

// The clock must be in place before the start moment is worked out, because realNow() calls it.
RemoteConfigService::RemoteConfigService(RemoteConfigServiceOptions options) : m_options(std::move(options)) {
    if (!m_options.realTime) {
        auto start = std::chrono::steady_clock::now();
        m_options.realTime = [start] {
            // The world is looked up on every call, so the clock follows whichever world is
            // current and counts from construction while there is none.
            if (engine::World* w = engine::World::currentOrNull()) return w->time().realTime();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    if (m_options.startEpochSeconds <= 0.0) {
        // Real time already elapsed is taken off, so that now() matches the system clock at
        // construction: with a system clock of 1000 and real time 5 the start is 995, and now()
        // gives 995 + 5.
        m_options.startEpochSeconds =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - realNow();
    }
}

RemoteConfigService::~RemoteConfigService() {
    // Only the installed service clears the pointer; destroying an older one leaves its successor
    // installed.
    if (g_instance == this) g_instance = nullptr;
}

RemoteConfigService* RemoteConfigService::instance() { return g_instance; }

void RemoteConfigService::setInstance(RemoteConfigService* service) { g_instance = service; }

double RemoteConfigService::realNow() const { return m_options.realTime(); }

double RemoteConfigService::now() const { return m_options.startEpochSeconds + realNow(); }

std::string RemoteConfigService::formatTime(double epochSeconds) {
    // Floor rounds down before the epoch too: -0.5 becomes second -1, where a plain cast would
    // give 0.
    auto t = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

void RemoteConfigService::schedule(double delaySeconds, std::function<void()> run) {
    // The order number records the sequence of requests, which update() uses to run due entries in
    // that order whatever their delays.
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
    // The defaults replace the whole earlier map, and only when the continuation runs; until then
    // getString() still answers from the old ones.
    schedule(0.0, [this, defaults = std::move(defaults), then = std::move(then)]() mutable {
        m_defaults = std::move(defaults);
        if (then) then();
    });
}

// ---------------------------------------------------------------- fetch and activate

void RemoteConfigService::fetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> then) {
    // Only a last fetch that succeeded counts as cached. With a fetch at 1000 and an expiration of
    // 3600, calls before 4600 complete without asking the server; an expiration of 0 always asks.
    const bool cached = m_everFetched && m_info.lastFetchStatus == LastFetchStatus::Success &&
                        cacheExpirationSeconds > 0.0 && now() - m_info.fetchTime < cacheExpirationSeconds;
    if (cached) {
        schedule(0.0, [then = std::move(then)] {
            if (then) then(FetchTaskStatus::Completed);
        });
        return;
    }
    // Set at the call, not at the answer, so info() shows the fetch as pending during the latency
    // and a second call meanwhile is not taken as cached.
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
            // The values are only staged here; getString() does not see them until an activation.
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
            // A running window is not extended. Throttled at 100 for 60 seconds, it ends at 160; a
            // fetch answered at 130 is refused and the end stays 160. The old reason has to be
            // tested before it is overwritten below.
            if (m_info.lastFetchFailureReason != FetchFailureReason::Throttled || now() >= m_info.throttledEndTime)
                m_info.throttledEndTime = now() + m_options.profile.throttleSeconds;
            m_info.lastFetchFailureReason = FetchFailureReason::Throttled;
            break;
        case FetchOutcome::Pending:
            // The task itself completes, yet the status stays Pending and no values are staged.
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
        // Compared before the copy, since afterwards both maps are equal. Activating again without
        // a new fetch, or with identical values, reports false.
        bool changed = m_hasFetched && m_fetched != m_active;
        // The whole map is replaced, so a key that the new fetch lacks falls back to its default.
        if (m_hasFetched) m_active = m_fetched;
        m_hasFetched = false;
        if (then) then(changed);
    });
}

std::string RemoteConfigService::getString(std::string_view key) const {
    // Presence decides, not content: an activated empty text wins over a default.
    if (auto it = m_active.find(key); it != m_active.end()) return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return {};
}

// ---------------------------------------------------------------- vendor events

void RemoteConfigService::logEvent(std::string_view name) {
    m_events.emplace_back(name);
    engine::Trace::write(engine::TraceRecord("vendor").add("event", name));
}

// ---------------------------------------------------------------- frame work

void RemoteConfigService::update() {
    if (m_pending.empty()) return;
    const double t = realNow();
    // Snapshot the due ones first: a continuation may schedule the next step, which waits for a
    // later update.
    std::vector<Pending> due;
    // Entries still waiting move to the front and keep their order; the tail from split on is due.
    // The small tolerance lets an entry run when rounding puts its moment just past the current
    // time.
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                       [t](const Pending& p) { return p.dueRealTime > t + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
    m_pending.erase(split, m_pending.end());
    // Request order wins over due time: if a fetch due at 0.3 was asked for before an activation
    // due at 0, an update at 0.5 runs the fetch first and the activation finds its values.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due)
        p.run();
}

}  // namespace services
