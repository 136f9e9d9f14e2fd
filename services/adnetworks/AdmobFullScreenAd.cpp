/*
 * Carries an ad from its load to a single show, with the sandbox calling back in between. A fill
 * sets a flag and a timestamp, beginShow spends them, and the closures built by step deliver the
 * show's events. Callbacks hold the ad weakly and look the SDK up again, so if either has gone in
 * the meantime the chain ends quietly.
 */
#include "services/adnetworks/AdmobFullScreenAd.h"

#include "services/adnetworks/AdmobSdk.h"

namespace services {

void AdmobFullScreenAd::LoadAd() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || m_destroyed || m_loading || IsLoaded()) return;
    m_loading = true;
    std::weak_ptr<AdmobFullScreenAd> self = weak_from_this();
    sdk->sandbox().load(m_unit, [self](bool filled) {
        auto ad = self.lock();
        AdmobSdk* s = AdmobSdk::instance();
        if (!ad || !s) return;
        // Cleared before the answer is raised, so that a failure handler can start the next load.
        ad->m_loading = false;
        if (ad->m_destroyed) return;
        if (filled) {
            ad->m_loaded = true;
            ad->m_loadedAt = s->sandbox().now();
            s->sandbox().raise(ad->m_unit, "loaded", ad->OnAdLoaded);
            return;
        }
        const std::string message = ad->m_unit.empty() ? "Invalid ad unit id." : "No fill.";
        s->sandbox().raise(ad->m_unit, "failedToLoad", [&] {
            if (ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(message);
        });
    });
}

bool AdmobFullScreenAd::IsLoaded() const {
    AdmobSdk* sdk = AdmobSdk::instance();
    // An ad loaded at 100 can still show at 3699 and has expired at 3700.
    return sdk && m_loaded && !m_destroyed && sdk->sandbox().now() - m_loadedAt < kExpirySeconds;
}

bool AdmobFullScreenAd::beginShow() {
    if (!IsLoaded()) return false;
    m_loaded = false;
    return true;
}

std::function<void()> AdmobFullScreenAd::step(const char* event, std::function<void()> handler) {
    std::weak_ptr<AdmobFullScreenAd> self = weak_from_this();
    return [self, event, handler = std::move(handler)] {
        // The lock keeps the ad alive while the handler runs, which the subclasses' handlers need
        // because they capture a plain `this`.
        auto ad = self.lock();
        AdmobSdk* s = AdmobSdk::instance();
        if (ad && s && !ad->m_destroyed) s->sandbox().raise(ad->m_unit, event, handler);
    };
}

void AdmobFullScreenAd::Destroy() {
    m_destroyed = true;
    m_loaded = false;
}

AdmobResponseInfo AdmobFullScreenAd::GetResponseInfo() const { return AdmobResponseInfo{AdmobSdk::kAdapterClassName}; }

}  // namespace services
