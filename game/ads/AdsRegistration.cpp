/*
 * Binds the advertising components to the shared type registry; it must run before anything looks
 * them up.
 */
#include "game/ads/AdsRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"
#include "game/ads/BannerAd.h"
#include "game/ads/UIBanner.h"

void registerAdsTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    Ads::Bind(registry);
    BannerAd::Bind(registry);
    UIBanner::Bind(registry);
}
