/*
 * Turns ad requests into delayed work in the sandbox and passes the outcomes to the listeners. A
 * placement goes from loading to ready through cache(), and IsReady() is the gate for both Show()
 * and ShowBanner(); a full-screen show uses the readiness up, while a banner leaves it set. Loads
 * asked for too early wait in m_wanted until the callback of Initialize() starts them. Listener
 * calls go through toListeners(), which ties them to an event raised in the sandbox for the same
 * placement.
 */
#include "services/adnetworks/UnityAdsSdk.h"

#include <algorithm>
#include <memory>

#include "services/adnetworks/AdPresenter.h"
#include "services/adnetworks/AdmobSdk.h"

namespace services {
namespace {

// Not owned here: setInstance() stores the pointer, and whoever created the object also destroys
// it.
UnityAdsSdk* g_instance = nullptr;
// Works out to 2097152; showing and hiding have to use the same id to reach the same banner.
constexpr int kBannerId = 1 << 21;

const char* resultText(UnityAdsShowResult r) {
    switch (r) {
        case UnityAdsShowResult::Failed:
            return "showFinished:failed";
        case UnityAdsShowResult::Skipped:
            return "showFinished:skipped";
        case UnityAdsShowResult::Finished:
            return "showFinished:finished";
    }
    return "showFinished";
}

}  // namespace

UnityAdsSdk::UnityAdsSdk(AdSandbox& sandbox, bool supported) : m_sandbox(sandbox), m_supported(supported) {}

UnityAdsSdk::~UnityAdsSdk() {
    // Another object may have been registered since, and its registration has to stay.
    if (g_instance == this) g_instance = nullptr;
    if (m_bannerShown) {
        if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(kBannerId);
    }
}

UnityAdsSdk* UnityAdsSdk::instance() { return g_instance; }

void UnityAdsSdk::setInstance(UnityAdsSdk* sdk) { g_instance = sdk; }

// ---------------------------------------------------------------- start-up

void UnityAdsSdk::Initialize(const std::string& gameId) {
    // A repeated call changes nothing, so the first game id is kept. On an unsupported device the
    // SDK never becomes initialised, and IsReady() stays false.
    if (!m_supported || m_initialized || m_initializing) return;
    m_initializing = true;
    m_gameId = gameId;
    m_sandbox.after(m_sandbox.rule("").latencySeconds, [this] {
        // Both flags change before the event is raised and before the waiting loads start, so
        // whatever runs from here on finds the SDK up.
        m_initializing = false;
        m_initialized = true;
        m_sandbox.raise("", "initialized", {});
        // In the order the game asked for them.
        std::vector<std::string> wanted = std::move(m_wanted);
        // A moved-from vector has no guaranteed content; clearing it makes it certainly empty.
        m_wanted.clear();
        for (const std::string& id : wanted) {
            // Load() set this flag only to mark the id as queued. cache() returns early while it
            // is set, so without the reset the placement would never load.
            m_placements[id].loading = false;
            cache(id);
        }
    });
}

void UnityAdsSdk::AddListener(UnityAdsListener* listener) {
    // Null is ignored, and so is a second registration, which would deliver each event twice.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void UnityAdsSdk::RemoveListener(UnityAdsListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// The closure captures by reference, so it relies on raise() running it before returning.
void UnityAdsSdk::toListeners(const std::string& placementId, const char* event,
                              const std::function<void(UnityAdsListener&)>& call) {
    m_sandbox.raise(placementId, event, [&] {
        // A listener may remove itself while it is told.
        std::vector<UnityAdsListener*> listeners = m_listeners;
        for (UnityAdsListener* l : listeners) {
            // If listener A removes B during the event, B is still in the copy but is skipped
            // here. A listener added meanwhile waits for the next event.
            if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) call(*l);
        }
    });
}

// ---------------------------------------------------------------- placements

void UnityAdsSdk::Load(const std::string& placementId) {
    if (!m_supported) return;
    if (!m_initialized) {
        Placement& p = m_placements[placementId];
        // Two early loads of one placement leave a single entry, because the first sets the flag
        // tested here.
        if (!p.loading) m_wanted.push_back(placementId);
        p.loading = true;  // cached once the SDK is up
        return;
    }
    cache(placementId);
}

// Does nothing when an ad is ready or a load is running, so repeated requests and late retries
// cost nothing. After a load without a fill it schedules itself again.
void UnityAdsSdk::cache(const std::string& placementId) {
    Placement& p = m_placements[placementId];
    if (p.ready || p.loading) return;
    p.loading = true;
    m_sandbox.load(placementId, [this, placementId](bool filled) {
        Placement& pl = m_placements[placementId];
        // Cleared before the listeners are told, so a listener that calls Load() from its error
        // callback can start a new load.
        pl.loading = false;
        if (filled) {
            pl.ready = true;
            toListeners(placementId, "ready", [&](UnityAdsListener& l) { l.OnUnityAdsReady(placementId); });
            return;
        }
        const std::string message = "No fill for placement " + placementId;
        toListeners(placementId, "error", [&](UnityAdsListener& l) { l.OnUnityAdsDidError(message); });
        m_sandbox.after(kRetrySeconds, [this, placementId] { cache(placementId); });
    });
}

// Not a pure query: an unknown placement starts loading and counts as not ready. One that was
// already shown is known, so asking does not reload it; that takes Load().
bool UnityAdsSdk::IsReady(const std::string& placementId) {
    if (!m_supported || !m_initialized) return false;
    auto it = m_placements.find(placementId);
    if (it == m_placements.end()) {
        cache(placementId);
        return false;
    }
    return it->second.ready;
}

void UnityAdsSdk::finish(const std::string& placementId, UnityAdsShowResult result) {
    toListeners(placementId, resultText(result),
                [&](UnityAdsListener& l) { l.OnUnityAdsDidFinish(placementId, result); });
}

void UnityAdsSdk::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        // Queued instead of reported directly, so listeners are not called from inside Show(). The
        // error comes first, then a failed finish, so a caller waiting for the end still gets one.
        m_sandbox.after(0.0, [this, placementId] {
            const std::string message = "Placement " + placementId + " is not ready";
            toListeners(placementId, "error", [&](UnityAdsListener& l) { l.OnUnityAdsDidError(message); });
            finish(placementId, UnityAdsShowResult::Failed);
        });
        return;
    }
    m_placements[placementId].ready = false;  // the ad is used up; the game loads the placement again
    // Shared by two callbacks that outlive this function. The reward has to arrive before the
    // close for the show to count as finished; otherwise it is skipped.
    auto watched = std::make_shared<bool>(false);
    AdSandbox::ShowSteps steps;
    steps.opened = [this, placementId] {
        toListeners(placementId, "showStarted", [&](UnityAdsListener& l) { l.OnUnityAdsDidStart(placementId); });
    };
    steps.clicked = [this, placementId] { m_sandbox.raise(placementId, "click", {}); };
    steps.rewarded = [watched] { *watched = true; };
    steps.closed = [this, placementId, watched] {
        finish(placementId, *watched ? UnityAdsShowResult::Finished : UnityAdsShowResult::Skipped);
    };
    m_sandbox.play(placementId, true, std::move(steps));
}

// ---------------------------------------------------------------- the banner

void UnityAdsSdk::ShowBanner(const std::string& placementId) {
    if (!IsReady(placementId)) {
        m_sandbox.after(0.0, [this, placementId] { finish(placementId, UnityAdsShowResult::Failed); });
        return;
    }
    m_bannerShown = true;
    m_bannerPlacement = placementId;
    if (AdPresenter* p = AdSandbox::presenter()) {
        const float scale = AdmobSdk::DeviceScale();
        // The casts cut off fractions: at a scale of 2.625 the banner is 840 by 131 pixels, from
        // 840 and 131.25.
        p->showBanner(kBannerId, kNetwork, placementId, static_cast<int>(kBannerWidth * scale),
                      static_cast<int>(kBannerHeight * scale),
                      [this, placementId] { m_sandbox.raise(placementId, "click", {}); });
    }
    m_sandbox.after(0.0, [this, placementId] {
        // The banner may have been hidden or replaced since the call was queued; its start and
        // finish are then not reported.
        if (!m_bannerShown || m_bannerPlacement != placementId) return;
        toListeners(placementId, "showStarted", [&](UnityAdsListener& l) { l.OnUnityAdsDidStart(placementId); });
        finish(placementId, UnityAdsShowResult::Finished);
    });
}

void UnityAdsSdk::HideBanner() {
    m_bannerShown = false;
    // The placement stays ready, so ShowBanner() can bring the banner back without a new load.
    if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(kBannerId);
}

}  // namespace services
