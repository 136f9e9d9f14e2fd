/*
 * Simulates a banner ad: it asks the sandbox for a fill, puts the strip on the presenter if there
 * is one, raises the SDK's events and reloads itself at intervals. LoadAd() leads to answer(),
 * which on a fill updates the screen and schedules the next refresh. Scheduled steps hold weak
 * pointers, so they do nothing once the view is gone, and Destroy() sets a flag that the loading,
 * showing and tapping paths test.
 */
#include "services/adnetworks/AdmobBannerView.h"

#include "services/adnetworks/AdPresenter.h"
#include "services/adnetworks/AdmobSdk.h"

namespace services {
namespace {

int g_nextBannerId = 1;

}  // namespace

std::shared_ptr<AdmobBannerView> AdmobBannerView::Create(std::string unitId, AdmobAdSize size,
                                                         AdmobAdPosition position) {
    // The callbacks below rely on weak_from_this(), which is empty unless a shared_ptr owns the
    // view.
    return std::shared_ptr<AdmobBannerView>(new AdmobBannerView(std::move(unitId), size, position));
}

AdmobBannerView::AdmobBannerView(std::string unitId, AdmobAdSize size, AdmobAdPosition position)
    : m_unit(std::move(unitId)), m_size(size), m_position(position), m_id(g_nextBannerId++) {}

AdmobBannerView::~AdmobBannerView() {
    if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(m_id);
}

void AdmobBannerView::LoadAd() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || m_destroyed || m_loading) return;
    m_loading = true;
    std::weak_ptr<AdmobBannerView> self = weak_from_this();
    sdk->sandbox().load(m_unit, [self](bool filled) {
        if (auto v = self.lock()) v->answer(filled);
    });
}

void AdmobBannerView::answer(bool filled) {
    m_loading = false;
    AdmobSdk* sdk = AdmobSdk::instance();
    if (m_destroyed || !sdk) return;
    if (filled) {
        m_loaded = true;
        updateScreen();
        scheduleRefresh();
        sdk->sandbox().raise(m_unit, "loaded", OnAdLoaded);
        // The loaded handler runs the caller's code, which may have called Destroy() on this view.
        if (m_destroyed) return;
        // With no window to tap in, a unit whose viewer taps gets one simulated tap a second after
        // a fill. The flag keeps later refreshes from adding more.
        if (isOnScreen() && sdk->sandbox().rule(m_unit).viewer == AdViewer::Tap && !m_tapScheduled &&
            !AdSandbox::presenter()) {
            m_tapScheduled = true;
            std::weak_ptr<AdmobBannerView> self = weak_from_this();
            sdk->sandbox().after(1.0, [self] {
                if (auto v = self.lock(); v && v->isOnScreen()) v->tapped();
            });
        }
    } else {
        const std::string message = m_unit.empty() ? "Invalid ad unit id." : "No fill.";
        // Capturing message by reference works because raise() runs the handler before it returns,
        // even on the other thread.
        sdk->sandbox().raise(m_unit, "failedToLoad", [&] {
            if (OnAdFailedToLoad) OnAdFailedToLoad(message);
        });
    }
}

void AdmobBannerView::scheduleRefresh() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk) return;
    // Each call makes the earlier steps stale. If a refresh waits with generation 1 and a manual
    // load fills, the new step carries 2 and the old one returns at once, so one refresh chain
    // remains.
    const std::uint64_t generation = ++m_refreshGeneration;
    std::weak_ptr<AdmobBannerView> self = weak_from_this();
    sdk->sandbox().after(kRefreshSeconds, [self, generation] {
        auto v = self.lock();
        if (!v || v->m_destroyed || generation != v->m_refreshGeneration) return;
        // A hidden view does not refresh; it tries again a period later.
        if (v->m_visible)
            v->LoadAd();
        else
            v->scheduleRefresh();
    });
}

void AdmobBannerView::tapped() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || m_destroyed) return;
    sdk->sandbox().raise(m_unit, "opening", OnAdOpening);
    sdk->sandbox().raise(m_unit, "leavingApplication", OnAdLeavingApplication);
    std::weak_ptr<AdmobBannerView> self = weak_from_this();
    sdk->sandbox().after(1.0, [self] {
        if (auto v = self.lock(); v && !v->m_destroyed) {
            if (AdmobSdk* s = AdmobSdk::instance()) s->sandbox().raise(v->m_unit, "closed", v->OnAdClosed);
        }
    });
}

void AdmobBannerView::Show() {
    if (m_destroyed) return;
    m_visible = true;
    updateScreen();
}

void AdmobBannerView::Hide() {
    if (m_destroyed) return;
    m_visible = false;
    updateScreen();
}

void AdmobBannerView::Destroy() {
    m_destroyed = true;
    m_visible = false;
    updateScreen();
}

void AdmobBannerView::updateScreen() {
    AdPresenter* p = AdSandbox::presenter();
    if (!p) return;
    if (!isOnScreen()) {
        p->hideBanner(m_id);
        return;
    }
    std::weak_ptr<AdmobBannerView> self = weak_from_this();
    p->showBanner(m_id, AdmobSdk::kNetwork, m_unit, static_cast<int>(GetWidthInPixels()),
                  static_cast<int>(GetHeightInPixels()), [self] {
                      if (auto v = self.lock(); v && v->isOnScreen()) v->tapped();
                  });
}

float AdmobBannerView::GetHeightInPixels() const { return static_cast<float>(m_size.height) * AdmobSdk::DeviceScale(); }

float AdmobBannerView::GetWidthInPixels() const { return static_cast<float>(m_size.width) * AdmobSdk::DeviceScale(); }

// A failed load does not clear m_loaded, so a view that filled once goes on reporting its adapter.
AdmobResponseInfo AdmobBannerView::GetResponseInfo() const {
    return m_loaded ? AdmobResponseInfo{AdmobSdk::kAdapterClassName} : AdmobResponseInfo{};
}

}  // namespace services
