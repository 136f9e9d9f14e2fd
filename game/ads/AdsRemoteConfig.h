#pragma once
// Which ad networks to ask in which order, per format and rewarded placement, and from which level
// and at what pace interstitials may play, all per country. Every answer is read from a JSON text
// that maps lower-case two-letter country codes (and "default") to a value; the texts come from
// the remote-configuration service once it is ready, and from the built-in texts before that.
// Every lookup reports whether a remote or a built-in text answered it.
//
// The country is the device's: on Android the default locale through the Android bridge, on iOS
// none ("unknown"), elsewhere the device's region. Main thread only.

#include <map>
#include <string>
#include <string_view>

#include "game/ads/AdPlacement.h"
#include "services/remoteconfig/RemoteConfigTypes.h"

class AdsRemoteConfig {
public:
    // Keys and texts
    static inline const std::string local = "local";  // marker member of the built-in texts
    static inline const std::string ad_banner = "ad_banner";
    static inline const std::string ad_inter = "ad_inter";
    static inline const std::string ad_config = "ad_config";  // rewarded order of a placement without a key
    static inline const std::string ad_inter_country = "ad_inter_country";

    // State
    /// The service has taken the defaults and is read from now on.
    static inline bool isRemoteConfigInitialized = false;
    /// The service's dependency check, once it answered.
    static inline services::DependencyStatus dependencyStatus = services::DependencyStatus::UnavailableOther;

    // Switches
    static inline bool EnableRemoteConfig = true;
    /// The manager takes its interstitial rules from GetInterstitialRuler.
    static inline bool EnableNewInterstitialRuler = true;

    // Built-in texts and fallbacks
    static const std::string local_interstitial_ruler_str;
    static inline int default_interstitial_start_level = 3;
    static inline int default_interstitial_start_interval = 15;  // seconds
    static const std::string local_banner_order_str;
    static const std::string local_interstitial_order_str;
    static const std::string local_rewarded_video_order_str;
    /// The order when no text answers.
    static inline const std::string default_config = "a1,a2,f1,f2,u";
    /// The remote key of each placement.
    static const std::map<AdPlacement, std::string> ad_config_keys;

    // Start-up
    /// Starts the service (dependency check, defaults, one fetch); the answers arrive later on
    /// the main thread.
    static void Init();
    /// Hands the defaults to the service and, once they are in, starts the fetch.
    static void InitializeRemoteConfig();
    static void FetchDataAsync();
    /// Logs how the fetch ended and activates fetched values.
    static void FetchComplete(services::FetchTaskStatus task);

    // Country
    /// The device's country code as reported, or "unknown". Asked anew at every lookup.
    static std::string GetISOCode();
    /// The default locale's country through the Android bridge; empty when there is none.
    static std::string GetISOCodeOnAndroid();
    /// Always empty.
    static std::string GetISOCodeOnIOS();

    // Lookups
    /// The placement's remote key, else "ad_config".
    static std::string GetRemoteConfigKey(AdPlacement placement);
    /// The order string of `jsonText` for the device's country; default_config on any error.
    static std::string GetConfigStr(const std::string& jsonText, AdPlacement placement);
    /// Reports to the vendor (once initialised) and, in DEBUG, to analytics which text answered.
    static void ConfigGetEvent(bool remote, AdPlacement placement);
    static std::string GetBannerOrder();
    static std::string GetInterstitialOrder();
    static std::string GetRewardedVideoOrder(AdPlacement placement);
    /// The interstitial start level and interval (seconds) for the device's country.
    static void GetInterstitialRuler(int& startLevel, int& interval);
};
