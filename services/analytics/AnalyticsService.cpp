/*
 * Turns game calls into trace records and queued events, and keeps named timers and remote text
 * values beside them. An add call builds one trace record, writes it to the trace and passes its
 * members to send(), which stamps session, sequence and game time. flush() then moves the queue
 * into the store and tells the uploader how much was written. initialise() has to run before
 * uploads or remote values can work, and update() must be called repeatedly afterwards, because it
 * is what makes those values visible and runs the listeners.
 */
#include "services/analytics/AnalyticsService.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
#include "services/analytics/AnalyticsSettings.h"
#include "services/http/HttpClient.h"

namespace services {
namespace {

// A plain pointer that does not own the service; the destructor clears it when it still points to
// the object being destroyed.
AnalyticsService* g_instance = nullptr;

// Two 32-bit draws fill the high and low halves of 64 bits. Zero padding makes the text 16 hex
// digits long, so with its end mark it fits the 20-byte buffer.
std::string newSessionId() {
    std::random_device device;
    std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
    return buf;
}

// Nothing means the file could not be opened. An empty file gives an empty text, which
// loadRemoteFile() then rejects as not being JSON.
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

AnalyticsService::AnalyticsService(AnalyticsServiceOptions options) : m_options(std::move(options)) {
    m_store =
        m_options.dataDir.empty() ? AnalyticsEventStore::openInMemory() : AnalyticsEventStore::open(m_options.dataDir);
    m_session = newSessionId();
    if (!m_options.realTime) {
        auto start = std::chrono::steady_clock::now();
        // The start time is captured by value because the lambda outlives the constructor. The
        // world is looked up again on each call, so the clock works before a world exists and
        // never holds on to one that is gone.
        m_options.realTime = [start] {
            if (engine::World* w = engine::World::currentOrNull()) return w->time().realTime();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    if (!m_options.gameTime) {
        m_options.gameTime = [] {
            engine::World* w = engine::World::currentOrNull();
            return w ? w->time().gameTime() : 0.0;
        };
    }
}

AnalyticsService::~AnalyticsService() {
    // Flushing comes first, while the store and the uploader both still exist, so the last queued
    // events reach the store file.
    flush();
    m_uploader.reset();  // stops the thread before the store closes
    // Another service may have been installed in the meantime; the check keeps this destructor
    // from removing it.
    if (g_instance == this) g_instance = nullptr;
}

AnalyticsService* AnalyticsService::instance() { return g_instance; }

void AnalyticsService::setInstance(AnalyticsService* service) { g_instance = service; }

double AnalyticsService::now() const { return m_options.realTime(); }

// ---------------------------------------------------------------- start-up

void AnalyticsService::initialise() {
    if (m_initialised) return;
    m_initialised = true;
    loadSettings();
    loadRemoteFile();
    // Set whatever the two loads came to, so missing settings or an unreadable remote file still
    // lead to readiness and to the listeners running. Until it is set, update() does nothing.
    m_remoteDueAt = now() + m_options.remoteDelaySeconds;
}

// Each early return leaves m_uploader null, and flush() takes that to mean that events are stored
// but not uploaded.
void AnalyticsService::loadSettings() {
    if (m_options.dataDir.empty()) {
        engine::Log::info("analytics: no data folder; events stay local");
        return;
    }
    std::string why;
    std::optional<AnalyticsSettings> settings = AnalyticsSettings::load(m_options.dataDir, why);
    if (!settings) {
        // Depends on the exact words AnalyticsSettings::load() writes into `why`. If that text
        // changes, a merely absent file is logged as a warning instead of as information.
        const bool missing = why.starts_with("no settings file");
        engine::Log::write(missing ? engine::LogLevel::Info : engine::LogLevel::Warning,
                           "analytics: " + why + "; events stay local");
        if (!m_options.uploadUrl.empty()) {
            engine::Log::error("analytics: uploads to " + HttpClient::redactedUrl(m_options.uploadUrl) +
                               " need the game key and secret in " + (m_options.dataDir / kSettingsFileName).string() +
                               "; nothing is uploaded");
        }
        return;
    }
    m_gameKey = settings->gameKey;
    engine::Log::info("analytics: initialised for game key " + m_gameKey + "; events are kept in " +
                      (m_store->filePath().empty() ? std::string("memory") : m_store->filePath().string()));
    std::string url = m_options.uploadUrl.empty() ? settings->url : m_options.uploadUrl;
    if (url.empty()) return;
    // The uploader reads events through its own connection to the store file, so a store that
    // lives in memory gives it nothing to open.
    if (m_store->filePath().empty()) {
        engine::Log::error("analytics: the events have no store file; nothing is uploaded to " +
                           HttpClient::redactedUrl(url));
        return;
    }
    // A copy, so the secret and the game key added below do not end up in m_options.
    AnalyticsUploaderOptions u = m_options.upload;
    u.storeFile = m_store->filePath();
    u.url = url;
    u.gameKey = m_gameKey;
    u.secret = settings->secretKey;  // the settings wipe their copy as they go
    m_uploader = std::make_unique<AnalyticsUploader>(std::move(u));
    m_uploader->start();
    engine::Log::info("analytics: uploading events to " + m_uploader->endpoint());
}

void AnalyticsService::loadRemoteFile() {
    if (m_options.remoteFile.empty()) return;
    std::optional<std::string> text = readText(m_options.remoteFile);
    if (!text) {
        engine::Log::error("analytics: cannot read the remote values " + m_options.remoteFile.string());
        return;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check catches together with arrays and bare values.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::error("analytics: the remote values " + m_options.remoteFile.string() +
                           " are not a JSON object of key to text");
        return;
    }
    // For {"a": "x", "b": 3, "c": true, "d": null} the map receives "x", "3" and "true", while "d"
    // is left out with a warning. One bad member does not cost the others.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string()) {
            m_remoteValues[it.key()] = it->get<std::string>();
        } else if (it->is_number() || it->is_boolean()) {
            m_remoteValues[it.key()] = it->dump();  // the server sends every value as text
        } else {
            engine::Log::warning("analytics: remote value " + it.key() + " is not a text; left out");
        }
    }
}

// ---------------------------------------------------------------- events

void AnalyticsService::send(const char* kind, const std::string& fields) {
    AnalyticsEventStore::Event e;
    e.kind = kind;
    // The record's members come with a leading comma (they follow "kind" in a trace line).
    std::string_view members = fields;
    // Fields of ,"id":"x" become {"id":"x"}, and empty fields become {}. Without this step the
    // stored text would begin with a stray comma and not parse as JSON.
    if (!members.empty() && members.front() == ',') members.remove_prefix(1);
    e.fields = "{" + std::string(members) + "}";
    e.session = m_session;
    e.gameTime = m_options.gameTime();
    // The number is taken and the event queued under one lock, so queue order and sequence order
    // agree. The first event gets 1.
    std::lock_guard lock(m_mutex);
    e.seq = ++m_seq;
    m_queue.push_back(std::move(e));
}

// The pattern of all the event methods: one record feeds both the trace and send(), so the two
// carry the same members.
void AnalyticsService::addDesignEvent(std::string_view eventId) {
    engine::TraceRecord r("analytics");
    r.add("event", "design").add("id", eventId);
    engine::Trace::write(r);
    send("design", r.fields());
}

void AnalyticsService::addProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2,
                                           std::string_view p3) {
    std::vector<std::string> texts{std::string(p1), std::string(p2), std::string(p3)};
    // Only empty texts at the end go: ("w1", "", "") gives ["w1"], but ("w1", "", "l3") keeps all
    // three so that positions hold. The first text stays even when empty.
    while (texts.size() > 1 && texts.back().empty())
        texts.pop_back();
    engine::TraceRecord r("analytics");
    r.add("event", "progression").add("status", statusText(status)).add("texts", texts);
    engine::Trace::write(r);
    send("progression", r.fields());
}

void AnalyticsService::addProgressionEventWithScore(ProgressionStatus status, std::string_view p1, std::string_view p2,
                                                    std::string_view p3, int score) {
    std::vector<std::string> texts{std::string(p1), std::string(p2), std::string(p3)};
    // The same trimming as in addProgressionEvent(); keep the two alike, or equal progress would
    // be recorded in different shapes.
    while (texts.size() > 1 && texts.back().empty())
        texts.pop_back();
    engine::TraceRecord r("analytics");
    r.add("event", "progression").add("status", statusText(status)).add("texts", texts).add("score", score);
    engine::Trace::write(r);
    send("progression", r.fields());
}

void AnalyticsService::addResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
    engine::TraceRecord r("analytics");
    r.add("event", "resource")
        .add("flow", flowText(flow))
        .add("currency", currency)
        .add("amount", amount)
        .add("itemType", itemType)
        .add("itemId", itemId);
    engine::Trace::write(r);
    send("resource", r.fields());
}

void AnalyticsService::addAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement,
                                  std::optional<std::int64_t> durationMs) {
    engine::TraceRecord r("analytics");
    r.add("event", "ad")
        .add("action", adActionText(action))
        .add("adType", adTypeText(type))
        .add("network", network)
        .add("placement", placement);
    // Tests whether a duration was given, not its value, so a length of 0 is still recorded.
    if (durationMs) r.add("duration", *durationMs);
    engine::Trace::write(r);
    send("ad", r.fields());
}

void AnalyticsService::setCustomDimension01(std::string_view value) {
    // Kept for customDimension01(). send() does not attach it to other events, so the "dimension"
    // event is what carries it.
    m_dimension01 = std::string(value);
    engine::TraceRecord r("analytics");
    r.add("event", "dimension").add("value", value);
    engine::Trace::write(r);
    send("dimension", r.fields());
}

size_t AnalyticsService::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void AnalyticsService::flush() {
    std::vector<AnalyticsEventStore::Event> batch;
    {
        // Swapping under the lock and writing outside it means that a send() during a slow disk
        // write does not have to wait.
        std::lock_guard lock(m_mutex);
        batch.swap(m_queue);
    }
    if (batch.empty()) return;
    // The uploader is told only about events that really were appended, since it finds them by
    // reading the store file.
    if (m_store->append(batch) && m_uploader) m_uploader->wake(batch.size());
}

// ---------------------------------------------------------------- timers

void AnalyticsService::startTimer(std::string_view name) {
    std::lock_guard lock(m_mutex);
    Timer& t = m_timers[std::string(name)];
    // Starting a name that already exists begins it afresh: accumulated time and the paused state
    // are dropped.
    t = Timer{};
    // The clock is read with m_mutex held, here and in the other timer methods. A custom realTime
    // function must therefore not call back into anything that locks it.
    t.startedAt = now();
}

void AnalyticsService::pauseTimer(std::string_view name) {
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find(name);
    // Pausing twice has to be ignored, because startedAt is not moved by a pause and the same
    // stretch would be added again.
    if (it == m_timers.end() || it->second.paused) return;
    it->second.accumulated += now() - it->second.startedAt;
    it->second.paused = true;
}

void AnalyticsService::resumeTimer(std::string_view name) {
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find(name);
    // Resuming a running timer would move startedAt forward and lose the time since the last
    // start.
    if (it == m_timers.end() || !it->second.paused) return;
    it->second.startedAt = now();
    it->second.paused = false;
}

std::int64_t AnalyticsService::stopTimer(std::string_view name) {
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find(name);
    if (it == m_timers.end()) return 0;
    // Started at 10.0, paused at 12.5, resumed at 20.0 and stopped at 21.0 gives 2.5 + 1.0 = 3.5
    // seconds, returned as 3500.
    double seconds = it->second.accumulated + (it->second.paused ? 0.0 : now() - it->second.startedAt);
    m_timers.erase(it);
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

// ---------------------------------------------------------------- remote configuration

std::string AnalyticsService::getRemoteConfigsValueAsString(std::string_view key, std::string_view fallback) const {
    // The values are already loaded by initialise(), but callers get the fallback until update()
    // declares them ready.
    if (!m_remoteReady) return std::string(fallback);
    auto it = m_remoteValues.find(key);
    return it == m_remoteValues.end() ? std::string(fallback) : it->second;
}

int AnalyticsService::addRemoteConfigsListener(std::function<void()> listener) {
    // Ids count up from 1 and are not reused after a removal. The list is run a single time, so a
    // listener has to be registered before readiness.
    int id = m_nextListenerId++;
    m_remoteListeners.emplace_back(id, std::move(listener));
    return id;
}

void AnalyticsService::removeRemoteConfigsListener(int id) {
    std::erase_if(m_remoteListeners, [id](const auto& l) { return l.first == id; });
}

void AnalyticsService::update() {
    // The small margin absorbs rounding in a clock that adds up frame steps: with a due time of
    // 0.5, a reading of 0.4999999999 already counts.
    if (m_remoteReady || !m_remoteDueAt || now() + 1e-9 < *m_remoteDueAt) return;
    // Set before the listeners run, so they can read the new values and a nested update() returns
    // at once.
    m_remoteReady = true;
    engine::Log::info("analytics: remote configuration ready with " + std::to_string(m_remoteValues.size()) +
                      " values");
    // Listeners may add or remove listeners while this runs, which would invalidate a loop over
    // the member itself. One removed during the loop is still called from the copy, and one added
    // is not.
    auto listeners = m_remoteListeners;
    for (const auto& [id, listener] : listeners) {
        // One listener's standard exception is logged and the rest still run; anything not derived
        // from std::exception passes through to the caller.
        try {
            listener();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("analytics: a remote-configuration listener failed: ") + e.what());
        }
    }
}

}  // namespace services
