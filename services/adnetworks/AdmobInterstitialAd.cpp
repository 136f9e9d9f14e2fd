#include "services/adnetworks/AdmobInterstitialAd.h"

#include "services/adnetworks/AdmobSdk.h"

namespace services {

std::shared_ptr<AdmobInterstitialAd> AdmobInterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<AdmobInterstitialAd>(new AdmobInterstitialAd(std::move(unitId)));
}

void AdmobInterstitialAd::LoadAd() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || m_destroyed || m_loading || IsLoaded()) return;
    m_loading = true;
    std::weak_ptr<AdmobInterstitialAd> self = weak_from_this();
    sdk->sandbox().load(m_unit, [self](bool filled) {
        auto ad = self.lock();
        AdmobSdk* s = AdmobSdk::instance();
        if (!ad || !s) return;
        ad->m_loading = false;
        if (ad->m_destroyed) return;
        if (filled) {
            ad->m_loaded = true;
            ad->m_loadedAt = s->sandbox().now();
            s->sandbox().raise(ad->m_unit, "loaded", ad->OnAdLoaded);
        } else {
            const std::string message = ad->m_unit.empty() ? "Invalid ad unit id." : "No fill.";
            s->sandbox().raise(ad->m_unit, "failedToLoad", [&] {
                if (ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(message);
            });
        }
    });
}

bool AdmobInterstitialAd::IsLoaded() const {
    AdmobSdk* sdk = AdmobSdk::instance();
    return sdk && m_loaded && !m_destroyed && sdk->sandbox().now() - m_loadedAt < kExpirySeconds;
}

void AdmobInterstitialAd::Show() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || !IsLoaded()) return;
    m_loaded = false;  // an ad shows once
    std::weak_ptr<AdmobInterstitialAd> self = weak_from_this();
    auto raise = [self](const char* event, std::function<void()> AdmobInterstitialAd::*handler) {
        return [self, event, handler] {
            auto ad = self.lock();
            AdmobSdk* s = AdmobSdk::instance();
            if (ad && s && !ad->m_destroyed) s->sandbox().raise(ad->m_unit, event, (*ad).*handler);
        };
    };
    AdSandbox::ShowSteps steps;
    steps.opened = raise("opening", &AdmobInterstitialAd::OnAdOpening);
    steps.clicked = raise("leavingApplication", &AdmobInterstitialAd::OnAdLeavingApplication);
    steps.closed = raise("closed", &AdmobInterstitialAd::OnAdClosed);
    sdk->sandbox().play(m_unit, false, std::move(steps));
}

void AdmobInterstitialAd::Destroy() {
    m_destroyed = true;
    m_loaded = false;
}

AdmobResponseInfo AdmobInterstitialAd::GetResponseInfo() const {
    return AdmobResponseInfo{AdmobSdk::kAdapterClassName};
}

}  // namespace services
