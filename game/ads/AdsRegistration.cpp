#include "game/ads/AdsRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"
#include "game/ads/BannerAd.h"
#include "game/ads/UIBanner.h"

void registerAdsTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.component<Ads>("Ads");
    registry.component<BannerAd>("BannerAd")
        .operation("Require", &BannerAd::Require)
        .operation("RefreshUnityBanner", &BannerAd::RefreshUnityBanner);
    registry.component<UIBanner>("UIBanner")
        .field("BannerCanvas", &UIBanner::BannerCanvas)
        .field("Banner", &UIBanner::Banner);
}
