#include "services/adnetworks/FbInterstitialAd.h"

#include "services/adnetworks/FbAdSdk.h"

namespace services {

std::shared_ptr<FbInterstitialAd> FbInterstitialAd::Create(std::string placementId) {
    return std::shared_ptr<FbInterstitialAd>(new FbInterstitialAd(std::move(placementId)));
}

void FbInterstitialAd::Register(const engine::GameObject* owner) {
    m_owner = owner;
    m_registered = true;
}

void FbInterstitialAd::raise(const char* event, const std::function<void()>& handler) {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || !FbAdSdk::ownerAlive(m_owner, m_registered)) return;
    sdk->sandbox().raise(m_placement, event, handler);
}

void FbInterstitialAd::LoadAd() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || m_loading || IsValid()) return;
    m_loading = true;
    std::weak_ptr<FbInterstitialAd> self = weak_from_this();
    sdk->sandbox().load(m_placement, [self](bool filled) {
        auto ad = self.lock();
        FbAdSdk* s = FbAdSdk::instance();
        if (!ad || !s) return;
        ad->m_loading = false;
        if (filled) {
            ad->m_loaded = true;
            ad->m_loadedAt = s->sandbox().now();
            ad->raise("didLoad", ad->InterstitialAdDidLoad);
        } else {
            const std::string error = FbAdSdk::loadError(ad->m_placement);
            ad->raise("didFailWithError", [&] {
                if (ad->InterstitialAdDidFailWithError) ad->InterstitialAdDidFailWithError(error);
            });
        }
    });
}

bool FbInterstitialAd::IsValid() const {
    FbAdSdk* sdk = FbAdSdk::instance();
    return sdk && m_loaded && !m_disposed && sdk->sandbox().now() - m_loadedAt < FbAdSdk::kExpirySeconds;
}

bool FbInterstitialAd::Show() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || !IsValid()) return false;
    m_loaded = false;
    std::weak_ptr<FbInterstitialAd> self = weak_from_this();
    auto step = [self](const char* event, std::function<void()> FbInterstitialAd::*handler) {
        return [self, event, handler] {
            if (auto ad = self.lock()) ad->raise(event, (*ad).*handler);
        };
    };
    AdSandbox::ShowSteps steps;
    steps.opened = step("willLogImpression", &FbInterstitialAd::InterstitialAdWillLogImpression);
    steps.clicked = step("didClick", &FbInterstitialAd::InterstitialAdDidClick);
    steps.closed = step("didClose", &FbInterstitialAd::InterstitialAdDidClose);
    sdk->sandbox().play(m_placement, false, std::move(steps));
    return true;
}

void FbInterstitialAd::Dispose() {
    m_disposed = true;
    m_loaded = false;
}

}  // namespace services
