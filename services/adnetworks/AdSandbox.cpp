/*
 * Simulates one ad network as a queue of timed steps. load and play queue steps through after, and
 * update runs those that are due; a running step may queue more, as play does for the tap and the
 * close. raise delivers an event directly or on a worker thread while the caller waits. A shown ad
 * goes to the shared presenter if there is one, otherwise the unit's viewer rule decides how it
 * ends.
 */
#include "services/adnetworks/AdSandbox.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
#include "services/adnetworks/AdPresenter.h"

namespace services {
namespace {

// Shared by all sandboxes and not owned, so it must be set back to null before the presenter is
// destroyed.
AdPresenter* g_presenter = nullptr;

// Each network draws from its own stream, so one network's loads do not shift another's fills.
std::uint32_t networkSeed(std::uint32_t seed, std::string_view network) {
    // A 32-bit FNV-1a hash of the name, where unsigned overflow simply wraps. The same seed and
    // name give the same stream in every run.
    std::uint32_t h = 2166136261u;
    for (char c : network)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return seed ^ h;
}

}  // namespace

// The name is moved into m_network first and the seed is then taken from the member, so m_network
// has to be declared ahead of m_random.
AdSandbox::AdSandbox(std::string network, AdSandboxProfile profile, std::uint32_t seed,
                     std::function<double()> realTime)
    : m_network(std::move(network)),
      m_profile(std::move(profile)),
      m_random(networkSeed(seed, m_network)),
      m_realTime(std::move(realTime)) {
    if (!m_realTime) {
        auto start = std::chrono::steady_clock::now();
        m_realTime = [start] {
            // The world is looked up on each call, so the default clock follows its real time when
            // there is one and otherwise counts from this sandbox's creation.
            if (engine::World* w = engine::World::currentOrNull()) return w->time().realTime();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
}

AdSandbox::~AdSandbox() {
    if (!m_worker.joinable()) return;
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

AdPresenter* AdSandbox::presenter() { return g_presenter; }

void AdSandbox::setPresenter(AdPresenter* presenter) { g_presenter = presenter; }

// ---------------------------------------------------------------- steps

void AdSandbox::after(double seconds, std::function<void()> step) {
    // A negative delay counts as 0, and even a delay of 0 waits for an update instead of running
    // inside the caller.
    m_pending.push_back(Pending{now() + std::max(0.0, seconds), m_nextOrder++, std::move(step)});
}

void AdSandbox::load(const std::string& unit, std::function<void(bool filled)> answer) {
    const AdUnitRule& r = rule(unit);
    after(r.latencySeconds, [this, unit, answer = std::move(answer)] {
        // The rule is looked up again when the answer falls due, so the fill follows the rule at
        // that moment while the latency was fixed at the request.
        const AdUnitRule& rr = rule(unit);
        bool filled = false;
        // An empty unit id is answered with no fill and draws no random number.
        if (!unit.empty()) {
            switch (m_fillOverride.value_or(rr.fill)) {
                case AdFill::Always:
                    filled = true;
                    break;
                case AdFill::Never:
                    filled = false;
                    break;
                case AdFill::Chance:
                    // With a chance of 0.3, a draw of 0.25 fills and one of 0.3 does not. Only
                    // this case draws, so Always and Never leave the random stream where it was.
                    filled = m_random.value() < rr.fillChance;
                    break;
            }
        }
        answer(filled);
    });
}

void AdSandbox::raise(const std::string& unit, std::string_view event, const std::function<void()>& handler) {
    // The event is traced before the handler runs, and also when nobody listens.
    engine::Trace::write(engine::TraceRecord("sdk").add("network", m_network).add("event", event).add("unit", unit));
    if (!handler) return;
    if (rule(unit).thread == AdEventThread::Other)
        runOnWorker(handler);
    else
        handler();
}

void AdSandbox::pauseApp(bool paused) {
    if (engine::World* w = engine::World::currentOrNull()) w->setAppPaused(paused);
}

void AdSandbox::play(const std::string& unit, bool rewarded, ShowSteps steps) {
    const AdUnitRule& r = rule(unit);
    // Such a unit queues nothing, so its caller hears neither opened nor closed.
    if (r.silentAfterShow) return;
    auto run = [](const std::function<void()>& f) {
        if (f) f();
    };
    // The end of a rewarded ad: its reward before or after the close, as the unit's rule says.
    // The app comes back from under the ad first, as on a phone.
    auto finish = [rewarded, rewardAfter = r.rewardAfterClose, run, steps](bool grant) {
        pauseApp(false);
        if (grant && rewarded && !rewardAfter) run(steps.rewarded);
        run(steps.closed);
        if (grant && rewarded && rewardAfter) run(steps.rewarded);
    };
    // Capturing r by value copies the rule, so the step does not depend on the reference still
    // being valid when it runs.
    after(0.0, [this, unit, rewarded, steps, finish, run, r] {
        run(steps.opened);
        // A full-screen ad covers the app, which a phone then pauses.
        pauseApp(true);
        // With a presenter no timers are queued: the person's tap and close drive the hooks, and
        // the reward depends on whether the countdown had ended.
        if (AdPresenter* p = presenter()) {
            AdPresenter::FullScreenHooks hooks;
            hooks.tapped = [steps, run] { run(steps.clicked); };
            hooks.closed = [finish](bool countdownEnded) { finish(countdownEnded); };
            p->showFullScreen(m_network, unit, rewarded, r.showSeconds, std::move(hooks));
            return;
        }
        switch (r.viewer) {
            case AdViewer::Tap:
                // For a 5 second ad the tap comes at min(1, 2.5) = 1 second, for a 1.2 second ad
                // at 0.6. The fall-through then queues the normal close with its reward.
                after(std::min(1.0, r.showSeconds * 0.5), [steps, run] { run(steps.clicked); });
                [[fallthrough]];
            case AdViewer::Watch:
                after(r.showSeconds, [finish] { finish(true); });
                break;
            case AdViewer::CloseEarly:
                // A 5 second ad closes at 2.5 seconds, with closed called but no reward.
                after(r.showSeconds * 0.5, [finish] { finish(false); });
                break;
        }
    });
}

// ---------------------------------------------------------------- frame work

void AdSandbox::update() {
    if (m_pending.empty()) return;
    const double t = now();
    // Steps scheduled by the ones that run now wait for a later update.
    auto split =
        std::stable_partition(m_pending.begin(), m_pending.end(), [t](const Pending& p) { return p.due > t + 1e-9; });
    // Due steps leave m_pending before any of them runs, because a step may call after and the
    // push could invalidate iterators into the vector.
    std::vector<Pending> due(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
    m_pending.erase(split, m_pending.end());
    // Steps due in the same update run in the order they were queued, not by due time: one queued
    // first for 2.0 s runs before one queued later for 1.9 s.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due)
        p.run();
}

// ---------------------------------------------------------------- the network's thread

void AdSandbox::runOnWorker(const std::function<void()>& job) {
    std::unique_lock lock(m_mutex);
    if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    // Only a pointer to the caller's function is kept, which holds because the caller waits below
    // until the job is done. A job must not call this method itself, since the worker would then
    // wait for its own end.
    m_job = &job;
    m_jobDone = false;
    m_wake.notify_all();
    // Waiting keeps the run deterministic: the event is raised over there, but before the frame goes on.
    m_wake.wait(lock, [this] { return m_jobDone; });
}

void AdSandbox::workerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_job != nullptr; });
        if (m_job) {
            const std::function<void()>* job = m_job;
            // The handler runs without the lock. m_job is cleared only afterwards, together with
            // setting m_jobDone, so the waiting caller keeps the function alive while it is in
            // use.
            lock.unlock();
            (*job)();
            lock.lock();
            m_job = nullptr;
            m_jobDone = true;
            m_wake.notify_all();
        }
        // Checked after the job, so one that was already handed over is finished before the thread
        // ends.
        if (m_stop) return;
    }
}

}  // namespace services
