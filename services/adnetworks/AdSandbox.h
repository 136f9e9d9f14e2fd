#pragma once
// The simulated side of one ad network, shared by its SDK's ad objects: loads that take time and
// may not fill, shown ads that open, may be tapped, may grant a reward and close, and the thread
// on which the network raises its events. The run's profile (AdSandboxProfile) sets all of it per
// unit; fill chances are drawn from a generator seeded from the run's seed, in the order the loads
// are answered, so a headless run with a seed is deterministic.
//
// Time is the run's real time: ads go on while the game is paused. Every scheduled step runs on
// the main thread inside update() (the AdSandboxSystem calls it at the start of each frame). An
// event whose unit is set to "other" is raised on the sandbox's own thread while the main thread
// waits for it, as a real SDK would raise it on its thread; the game hands such events to the
// main loop itself. Every raised event is traced as
// {"kind":"sdk","network":...,"event":...,"unit":...}.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "services/adnetworks/AdSandboxProfile.h"

namespace services {

class AdPresenter;

class AdSandbox {
public:
    /// `network` is the network's own name ("admob", "fb ad", "Unity Ads"). `realTime` (seconds)
    /// defaults to the running world's real time.
    AdSandbox(std::string network, AdSandboxProfile profile, std::uint32_t seed, std::function<double()> realTime = {});
    ~AdSandbox();
    AdSandbox(const AdSandbox&) = delete;
    AdSandbox& operator=(const AdSandbox&) = delete;

    const std::string& network() const { return m_network; }
    const AdUnitRule& rule(std::string_view unit) const { return m_profile.rule(m_network, unit); }
    /// Every later load of this network fills (Always) or never fills (Never), whatever the
    /// profile says; nothing goes back to the profile (the developer menu's switch).
    void setFillOverride(std::optional<AdFill> fill) { m_fillOverride = fill; }
    std::optional<AdFill> fillOverride() const { return m_fillOverride; }
    /// Real seconds, as the sandbox counts them.
    double now() const { return m_realTime(); }

    // Steps of the simulation (main thread)
    /// After the unit's latency, `answer` learns whether the load filled. An empty unit id never fills.
    void load(const std::string& unit, std::function<void(bool filled)> answer);
    /// Runs `step` `seconds` (real time) from now, inside a later update().
    void after(double seconds, std::function<void()> step);
    /// Traces the event and runs `handler` (if any) on the thread the unit's rule names.
    void raise(const std::string& unit, std::string_view event, const std::function<void()>& handler);

    /// What a shown full-screen ad reports, each a main-thread step that raises its own event.
    struct ShowSteps {
        std::function<void()> opened;
        std::function<void()> clicked;
        std::function<void()> rewarded;  // rewarded formats only
        std::function<void()> closed;
    };
    /// Plays a shown full-screen ad: it opens, then the presenter's viewer (in a window) or the
    /// unit's viewer rule decides about taps, the reward and the close. While it shows, the
    /// running world is paused (World::setAppPaused), as a phone pauses the app under the ad. A
    /// silent unit reports nothing at all.
    void play(const std::string& unit, bool rewarded, ShowSteps steps);

    // Frame work
    /// Runs every step whose moment has come, in the order they were scheduled.
    void update();
    std::size_t pendingCount() const { return m_pending.size(); }

    // The screen of a windowed run
    static AdPresenter* presenter();
    /// Installs the window's presenter (null: the profile's viewer rules decide).
    static void setPresenter(AdPresenter* presenter);

private:
    /// Pauses or resumes the running world, if there is one.
    static void pauseApp(bool paused);

    struct Pending {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    void runOnWorker(const std::function<void()>& job);
    void workerLoop();

    std::string m_network;
    AdSandboxProfile m_profile;
    engine::Random m_random;
    std::optional<AdFill> m_fillOverride;
    std::function<double()> m_realTime;
    std::vector<Pending> m_pending;
    std::uint64_t m_nextOrder = 1;

    // The network's own thread: one job at a time, the main thread waits for it.
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const std::function<void()>* m_job = nullptr;
    bool m_jobDone = false;
    bool m_stop = false;
};

}  // namespace services
