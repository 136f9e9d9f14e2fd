#include "services/adnetworks/FbAdView.h"

#include "services/adnetworks/AdPresenter.h"
#include "services/adnetworks/AdmobSdk.h"
#include "services/adnetworks/FbAdSdk.h"

namespace services {
namespace {

// Banner ids of the second network stay clear of the first network's.
int g_nextViewId = 1 << 20;

}  // namespace

std::shared_ptr<FbAdView> FbAdView::Create(std::string placementId, int height) {
    return std::shared_ptr<FbAdView>(new FbAdView(std::move(placementId), height));
}

FbAdView::FbAdView(std::string placementId, int height)
    : m_placement(std::move(placementId)), m_height(height), m_id(g_nextViewId++) {}

FbAdView::~FbAdView() {
    if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(m_id);
}

void FbAdView::Register(const engine::GameObject* owner) {
    m_owner = owner;
    m_registered = true;
}

void FbAdView::raise(const char* event, const std::function<void()>& handler) {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || !FbAdSdk::ownerAlive(m_owner, m_registered)) return;
    sdk->sandbox().raise(m_placement, event, handler);
}

void FbAdView::LoadAd() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || m_loading) return;
    m_loading = true;
    std::weak_ptr<FbAdView> self = weak_from_this();
    sdk->sandbox().load(m_placement, [self](bool filled) {
        auto v = self.lock();
        if (!v || !FbAdSdk::instance()) return;
        v->m_loading = false;
        if (filled) {
            v->m_loaded = true;
            v->raise("didLoad", v->AdViewDidLoad);
        } else {
            const std::string error = FbAdSdk::loadError(v->m_placement);
            v->raise("didFailWithError", [&] {
                if (v->AdViewDidFailWithError) v->AdViewDidFailWithError(error);
            });
        }
    });
}

bool FbAdView::Show() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || !m_loaded || m_disposed) return false;
    if (m_shown) return true;
    m_shown = true;
    std::weak_ptr<FbAdView> self = weak_from_this();
    if (AdPresenter* p = AdSandbox::presenter()) {
        const float scale = AdmobSdk::DeviceScale();
        p->showBanner(m_id, FbAdSdk::kNetwork, m_placement, static_cast<int>(AdmobSdk::ScreenWidthDp() * scale),
                      static_cast<int>(static_cast<float>(m_height) * scale), [self] {
                          if (auto v = self.lock(); v && v->isOnScreen()) v->clicked();
                      });
    }
    sdk->sandbox().after(0.0, [self] {
        if (auto v = self.lock(); v && v->isOnScreen()) v->raise("willLogImpression", v->AdViewWillLogImpression);
    });
    if (!AdSandbox::presenter() && sdk->sandbox().rule(m_placement).viewer == AdViewer::Tap) {
        sdk->sandbox().after(1.0, [self] {
            if (auto v = self.lock(); v && v->isOnScreen()) v->clicked();
        });
    }
    return true;
}

void FbAdView::clicked() { raise("didClick", AdViewDidClick); }

void FbAdView::Dispose() {
    m_disposed = true;
    if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(m_id);
}

}  // namespace services
