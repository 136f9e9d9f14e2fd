/*
 * Runs the banner as a loop of timed calls: Require asks the manager, and Callback either
 * schedules another Require or reserves screen space and, for one network, arms
 * RefreshUnityBanner, which leads back to Require. The timer names match the operations registered
 * in Bind, so renaming one means changing both.
 */
#include "game/ads/BannerAd.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/Ads.h"
#include "game/ads/UIBanner.h"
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
    // A duplicate destroyed in onCreate also ends up here and must not clear the surviving
    // instance.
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
    // The answer may arrive after this component is gone; the reference then yields null and the
    // answer is dropped.
    engine::ComponentRef<BannerAd> self(this);
    ads->ShowBanner([self](bool succ, bool reward, Advertiser ad) {
        if (BannerAd* b = self.get()) b->Callback(succ, reward, ad);
    });
}

void BannerAd::Callback(bool succ, bool /*reward*/, Advertiser ad) {
    m_isRequiring = false;
    if (!succ) {
        // Drops a Require still waiting, so repeated failures leave one timer instead of several.
        cancelInvoke("Require");
        invoke("Require", 1.0);
        return;
    }
    reserveStrip(true);
    if (ad == Advertiser::UnityAd) invoke("RefreshUnityBanner", 40.0);
}

void BannerAd::reserveStrip(bool shown) {
    // The interface keeps its controls above the banner, or a tap meant for one clicks the ad.
    // The strip is as UIBanner sizes it: the banner (at least 50 device-independent pixels, the
    // height every network's banner has) and a margin of 5.
    engine::UiSystem* ui = engine::UiSystem::current();
    if (!ui) return;
    const float scale = UIBanner::GetDeviceScale();
    // With scale 2 and a BannerHeight of 90 the strip is 10 + max(90, 100) = 110.
    ui->setBottomReserve(shown ? scale * 5.0f + std::max(Ads::BannerHeight, scale * 50.0f) : 0.0f);
}

void BannerAd::RefreshUnityBanner() {
    // While refreshing is not allowed, this checks again every second and leaves the banner up.
    if (!m_canShow) {
        invoke("RefreshUnityBanner", 1.0);
        return;
    }
    if (Ads* ads = Ads::Instance()) ads->HideBanner();
    reserveStrip(false);
    invoke("Require", 0.5);
}

void BannerAd::Bind(engine::TypeRegistry& registry) {
    registry.component<BannerAd>("BannerAd")
        .operation("Require", &BannerAd::Require)
        .operation("RefreshUnityBanner", &BannerAd::RefreshUnityBanner);
}
