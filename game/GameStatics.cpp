/*
 * Restores shared state in one pass: Game, RandomTools and GAWrapper reset themselves, while the
 * ad statics are overwritten with literals.
 */
#include "game/GameStatics.h"

#include "game/GameFramework/RandomTools.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsRemoteConfig.h"
#include "game/ads/Logger.h"
#include "game/analytics/GAWrapper.h"
#include "game/profile/Game.h"

namespace GGame {

void GameStatics::Reset() {
    Game::Reset();
    EventManager::listeners.clear();
    RandomTools::Reset();

    // These literals repeat the initializers in Ads.h; change both together, or a second run
    // starts with different switches than the first.
    Ads::CanShowBanner = false;
    Ads::BannerHeight = 50.0f;
    Ads::InterBidding = true;
    Ads::RewardBidding = true;
    Ads::LimitBannerEvent = true;
    Ads::DEBUG = false;

    // False again, so lookups use the built-in texts until the service has taken its defaults.
    AdsRemoteConfig::isRemoteConfigInitialized = false;
    AdsRemoteConfig::dependencyStatus = services::DependencyStatus::UnavailableOther;
    AdsRemoteConfig::EnableRemoteConfig = true;
    AdsRemoteConfig::EnableNewInterstitialRuler = true;
    AdsRemoteConfig::default_interstitial_start_level = 3;
    AdsRemoteConfig::default_interstitial_start_interval = 15;

    Logger::DEBUG = false;
    Logger::Enable = false;

    GAWrapper::ResetInited();
}

}  // namespace GGame
