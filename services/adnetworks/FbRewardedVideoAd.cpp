#include "services/adnetworks/FbRewardedVideoAd.h"

#include "services/adnetworks/FbAdSdk.h"

namespace services {

std::shared_ptr<FbRewardedVideoAd> FbRewardedVideoAd::Create(std::string placementId) {
    return std::shared_ptr<FbRewardedVideoAd>(new FbRewardedVideoAd(std::move(placementId)));
}

void FbRewardedVideoAd::Register(const engine::GameObject* owner) {
    m_owner = owner;
    m_registered = true;
}

void FbRewardedVideoAd::raise(const char* event, const std::function<void()>& handler) {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || !FbAdSdk::ownerAlive(m_owner, m_registered)) return;
    sdk->sandbox().raise(m_placement, event, handler);
}

void FbRewardedVideoAd::LoadAd() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || m_loading || IsValid()) return;
    m_loading = true;
    std::weak_ptr<FbRewardedVideoAd> self = weak_from_this();
    sdk->sandbox().load(m_placement, [self](bool filled) {
        auto ad = self.lock();
        FbAdSdk* s = FbAdSdk::instance();
        if (!ad || !s) return;
        ad->m_loading = false;
        if (filled) {
            ad->m_loaded = true;
            ad->m_loadedAt = s->sandbox().now();
            ad->raise("didLoad", ad->RewardedVideoAdDidLoad);
        } else {
            const std::string error = FbAdSdk::loadError(ad->m_placement);
            ad->raise("didFailWithError", [&] {
                if (ad->RewardedVideoAdDidFailWithError) ad->RewardedVideoAdDidFailWithError(error);
            });
        }
    });
}

bool FbRewardedVideoAd::IsValid() const {
    FbAdSdk* sdk = FbAdSdk::instance();
    return sdk && m_loaded && !m_disposed && sdk->sandbox().now() - m_loadedAt < FbAdSdk::kExpirySeconds;
}

bool FbRewardedVideoAd::Show() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || !IsValid()) return false;
    m_loaded = false;
    std::weak_ptr<FbRewardedVideoAd> self = weak_from_this();
    auto step = [self](const char* event, std::function<void()> FbRewardedVideoAd::*handler) {
        return [self, event, handler] {
            if (auto ad = self.lock()) ad->raise(event, (*ad).*handler);
        };
    };
    AdSandbox::ShowSteps steps;
    steps.opened = step("willLogImpression", &FbRewardedVideoAd::RewardedVideoAdWillLogImpression);
    steps.clicked = step("didClick", &FbRewardedVideoAd::RewardedVideoAdDidClick);
    auto complete = step("complete", &FbRewardedVideoAd::RewardedVideoAdComplete);
    auto succeed = step("didSucceed", &FbRewardedVideoAd::RewardedVideoAdDidSucceed);
    steps.rewarded = [complete, succeed] {
        complete();
        succeed();
    };
    steps.closed = step("didClose", &FbRewardedVideoAd::RewardedVideoAdDidClose);
    sdk->sandbox().play(m_placement, true, std::move(steps));
    return true;
}

void FbRewardedVideoAd::Dispose() {
    m_disposed = true;
    m_loaded = false;
}

}  // namespace services
