#include "game/ads/BannerAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"

void BannerAd::onCreate() {
    if (Instance() && Instance() != this) {
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
}

void BannerAd::onStart() {
    if (s_instance.get() != this) return;
    if (GAWrapper::ShowAd()) invoke("Require", 3.0);
}

void BannerAd::onDestroy() {
    if (s_instance.get() == this) s_instance.reset();
}

void BannerAd::Require() {
    m_isRequiring = true;
    Ads* ads = Ads::Instance();
    if (!ads) {
        engine::Log::warning("BannerAd: no ad manager; the banner request counts as failed");
        Callback(false, false, Advertiser::AdMob);
        return;
    }
    engine::ComponentRef<BannerAd> self(this);
    ads->ShowBanner([self](bool succ, bool reward, Advertiser ad) {
        if (BannerAd* b = self.get()) b->Callback(succ, reward, ad);
    });
}

void BannerAd::Callback(bool succ, bool /*reward*/, Advertiser ad) {
    m_isRequiring = false;
    if (!succ) {
        cancelInvoke("Require");
        invoke("Require", 1.0);
        return;
    }
    if (ad == Advertiser::UnityAd) invoke("RefreshUnityBanner", 40.0);
}

void BannerAd::RefreshUnityBanner() {
    if (!m_canShow) {
        invoke("RefreshUnityBanner", 1.0);
        return;
    }
    if (Ads* ads = Ads::Instance()) ads->HideBanner();
    invoke("Require", 0.5);
}
