#include "services/adnetworks/AdmobRewardedAd.h"

#include "services/adnetworks/AdmobSdk.h"

namespace services {

std::shared_ptr<AdmobRewardedAd> AdmobRewardedAd::Create(std::string unitId) {
    return std::shared_ptr<AdmobRewardedAd>(new AdmobRewardedAd(std::move(unitId)));
}

void AdmobRewardedAd::LoadAd() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || m_destroyed || m_loading || IsLoaded()) return;
    m_loading = true;
    std::weak_ptr<AdmobRewardedAd> self = weak_from_this();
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

bool AdmobRewardedAd::IsLoaded() const {
    AdmobSdk* sdk = AdmobSdk::instance();
    return sdk && m_loaded && !m_destroyed && sdk->sandbox().now() - m_loadedAt < kExpirySeconds;
}

void AdmobRewardedAd::Show() {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || !IsLoaded()) return;
    m_loaded = false;
    std::weak_ptr<AdmobRewardedAd> self = weak_from_this();
    auto raise = [self](const char* event, std::function<void()> handler) {
        return [self, event, handler = std::move(handler)] {
            auto ad = self.lock();
            AdmobSdk* s = AdmobSdk::instance();
            if (ad && s && !ad->m_destroyed) s->sandbox().raise(ad->m_unit, event, handler);
        };
    };
    // The handlers are read when the event comes, so the owner may set them after Show.
    AdmobRewardedAd* me = this;
    AdSandbox::ShowSteps steps;
    steps.opened = raise("opening", [me] {
        if (me->OnAdOpening) me->OnAdOpening();
    });
    steps.rewarded = raise("userEarnedReward", [me] {
        if (me->OnUserEarnedReward) me->OnUserEarnedReward(sandboxReward());
    });
    steps.closed = raise("closed", [me] {
        if (me->OnAdClosed) me->OnAdClosed();
    });
    sdk->sandbox().play(m_unit, true, std::move(steps));
}

void AdmobRewardedAd::Destroy() {
    m_destroyed = true;
    m_loaded = false;
}

AdmobResponseInfo AdmobRewardedAd::GetResponseInfo() const { return AdmobResponseInfo{AdmobSdk::kAdapterClassName}; }

}  // namespace services
