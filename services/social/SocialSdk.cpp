/*
 * Simulates a social SDK that traces its calls and reports back through two stored callbacks.
 * init() only stores them and marks the start as pending; the next update() completes it.
 * showOwnScreen() calls the hide callback directly, within the call. Both callbacks run through
 * guarded(), which logs a standard exception instead of passing it on.
 */
#include "services/social/SocialSdk.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"

namespace services {
namespace {

SocialSdk* g_instance = nullptr;

void traceCall(const engine::TraceRecord& record) { engine::Trace::write(record); }

// Returns the record by value so that callers can append their own fields before it is written.
engine::TraceRecord call(const char* name) {
    engine::TraceRecord r("social");
    r.add("call", name);
    return r;
}

// The SDK calls back into the game; a failing callback must not take the SDK down with it.
template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("social SDK: the ") + what + " callback failed: " + e.what());
    }
}

}  // namespace

SocialSdk::SocialSdk(SocialSdkOptions options) : m_options(std::move(options)) {}

SocialSdk::~SocialSdk() {
    // Leaves the pointer alone when another instance has been installed since.
    if (g_instance == this) g_instance = nullptr;
}

SocialSdk* SocialSdk::instance() { return g_instance; }

void SocialSdk::setInstance(SocialSdk* sdk) { g_instance = sdk; }

void SocialSdk::init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    traceCall(call("init"));
    // A second init() before the next update() replaces both callbacks, and completion is then
    // reported once.
    m_onInitComplete = std::move(onInitComplete);
    m_onHideGame = std::move(onHideGame);
    m_initPending = true;
}

void SocialSdk::activateApp() {
    ++m_activations;
    traceCall(call("activateApp"));
}

void SocialSdk::setAdvertiserTrackingEnabled(bool enabled) {
    m_tracking = enabled;
    traceCall(call("setAdvertiserTracking").add("enabled", enabled));
}

void SocialSdk::update() {
    if (!m_initPending) return;
    // Cleared before the callback runs, so an update() made from inside it does not report
    // completion twice.
    m_initPending = false;
    if (m_options.initSucceeds) m_initialized = true;
    traceCall(call("initComplete").add("initialized", m_initialized));
    // Runs even when initSucceeds is off, so being called does not by itself mean that the start
    // succeeded.
    if (m_onInitComplete) guarded("completion", m_onInitComplete);
}

void SocialSdk::showOwnScreen(bool isGameShown) {
    traceCall(call("hide").add("isGameShown", isGameShown));
    if (m_onHideGame) guarded("hide", [&] { m_onHideGame(isGameShown); });
}

}  // namespace services
