/*
 * Supplies the ad orders and the interstitial pacing, choosing by the player's country from JSON
 * texts. Init checks the service's dependencies, then installs the built-in texts as defaults,
 * then sets isRemoteConfigInitialized and fetches, with each stage started from the callback of
 * the one before. Until that flag is set, order lookups use the built-in texts and pacing uses
 * fixed numbers; afterwards both read from the service. Lookups run afresh on each call and cache
 * nothing, so Ads notices a new text by comparing it with its last one.
 */
#include "game/ads/AdsRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/storage/JsonDocument.h"
#include "game/GameFramework/DecimalText.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"
#include "game/analytics/GAWrapper.h"
#include "services/analytics/AnalyticsService.h"
#include "services/remoteconfig/RemoteConfigService.h"

using services::RemoteConfigService;

// Here the member name carries the values and the array lists the countries: "3|15" means from
// level 3 on, 15 seconds apart.
const std::string AdsRemoteConfig::local_interstitial_ruler_str =
    "{\n"
    "\"3|15\": [\"default\"],\n"
    "\"local\": []\n"
    "}";

// Member names are lower-case country codes, with "default" for the rest. The "local" member marks
// the text as built in: GetConfigStr tests only whether it is present.
const std::string AdsRemoteConfig::local_banner_order_str =
    "{\n"
    "\"default\": \"a1,a2,f1,f2,u\",\n"
    "\"tr\": \"a1,a2,f1,f2,u\",\n"
    "\"br\": \"a1,a2,f1,f2,u\",\n"
    "\"us\": \"a2,a1,f1,f2,u\",\n"
    "\"local\": \"\"\n"
    "}";

const std::string AdsRemoteConfig::local_interstitial_order_str =
    "{\n"
    "\"default\": \"a2,a1,f1,f2,u\",\n"
    "\"tr\": \"f2,f1,u,a1,a2\",\n"
    "\"br\": \"a2,a1,u,f2,f1\",\n"
    "\"cn\": \"u,f2,a1,a2,f1\",\n"
    "\"local\": \"\"\n"
    "}";

// Serves as the default for the rewarded placements' own keys as well as for the shared ad_config
// key.
const std::string AdsRemoteConfig::local_rewarded_video_order_str =
    "{\n"
    "\"default\": \"f2,u,f1,a1,a2\",\n"
    "\"tr\": \"f2,u,f1,a1,a2,a3,f3\",\n"
    "\"br\": \"f2,u,f1,a1,a2,a3,f3\",\n"
    "\"cn\": \"u,f2,a1,a2,f1\",\n"
    "\"local\": \"\"\n"
    "}";

// A placement missing here falls back to the ad_config key in GetRemoteConfigKey.
const std::map<AdPlacement, std::string> AdsRemoteConfig::ad_config_keys = {
    {AdPlacement::Banner, "ad_banner"},     {AdPlacement::Interstitial, "ad_inter"},
    {AdPlacement::SkipReward, "ad_skip"},   {AdPlacement::Revive, "ad_revival"},
    {AdPlacement::Coin, "ad_mcoin"},        {AdPlacement::CarSkin, "ad_carskin"},
    {AdPlacement::ShopVideo, "ad_shopcar"},
};

namespace {

// Null when no world is running or it has no device system; callers check for that.
engine::Device* device() {
    engine::World* w = engine::World::currentOrNull();
    return w ? w->findSystem<engine::Device>() : nullptr;
}

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Country codes such as "US" must be lowered to match the member names, which are compared
// exactly.
std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trimmed(std::string_view s) {
    auto begin = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    // base() of the reverse iterator points just past the last non-space character. For a text of
    // only spaces it is the start while begin is the end, so the test below yields an empty
    // string.
    auto end = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// The service's value for `key` once initialised, else the built-in text.
std::string textFor(const std::string& key, const std::string& builtIn) {
    // The flag guards against asking the service for keys before its defaults are installed.
    if (!AdsRemoteConfig::isRemoteConfigInitialized) return builtIn;
    RemoteConfigService* s = RemoteConfigService::instance();
    return s ? s->getString(key) : builtIn;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void AdsRemoteConfig::Init() {
    // Leaving here never starts the chain that sets the flag, so lookups stay on the built-in
    // texts.
    if (!EnableRemoteConfig) return;
    RemoteConfigService* service = RemoteConfigService::instance();
    if (!service) {
        engine::Log::warning("ads: no remote-configuration service; ad orders come from the built-in texts");
        return;
    }
    // The callback may run after Init has returned; it captures nothing and works only on static
    // state.
    service->checkAndFixDependenciesAsync([](services::DependencyStatus status) {
        dependencyStatus = status;
        if (status == services::DependencyStatus::Available) {
            InitializeRemoteConfig();
            if (RemoteConfigService* s = RemoteConfigService::instance()) (void)s->defaultAppInstance();
        } else {
            Logger::LogError(std::string("Could not resolve all remote config dependencies: ") +
                             services::dependencyStatusName(status));
        }
    });
}

void AdsRemoteConfig::InitializeRemoteConfig() {
    RemoteConfigService* service = RemoteConfigService::instance();
    // Looked up again because this runs from a callback, when the service may no longer be there.
    if (!service) return;
    std::map<std::string, std::string, std::less<>> defaults;
    defaults[ad_banner] = local_banner_order_str;
    defaults[ad_inter] = local_interstitial_order_str;
    defaults[ad_config] = local_rewarded_video_order_str;
    defaults[ad_inter_country] = local_interstitial_ruler_str;
    for (const auto& [placement, key] : ad_config_keys) {
        // ad_config_keys also lists the banner and interstitial keys; without this test the
        // rewarded text would overwrite their defaults set above.
        if (key != ad_banner && key != ad_inter && key != ad_config) defaults[key] = local_rewarded_video_order_str;
    }
    service->setDefaultsAsync(std::move(defaults), [] {
        Logger::Log("RemoteConfig configured and ready!");
        // Set only once the defaults are in place, and before the fetch, so lookups can use the
        // service even if the fetch fails.
        isRemoteConfigInitialized = true;
        FetchDataAsync();
    });
    service->logEvent("[vem]init ads");
}

void AdsRemoteConfig::FetchDataAsync() {
    Logger::Log("Fetching data...");
    RemoteConfigService* service = RemoteConfigService::instance();
    if (!service) return;
    service->fetchAsync(0.0, [](services::FetchTaskStatus task) { FetchComplete(task); });
}

// The task's outcome is only logged. What happens next depends on the service's own record of the
// last fetch, read below.
void AdsRemoteConfig::FetchComplete(services::FetchTaskStatus task) {
    switch (task) {
        case services::FetchTaskStatus::Cancelled:
            Logger::Log("Fetch canceled.");
            break;
        case services::FetchTaskStatus::Faulted:
            Logger::Log("Fetch encountered an error.");
            break;
        case services::FetchTaskStatus::Completed:
            Logger::Log("Fetch completed successfully!");
            break;
    }
    RemoteConfigService* service = RemoteConfigService::instance();
    if (!service) return;
    const services::RemoteConfigInfo& info = service->info();
    switch (info.lastFetchStatus) {
        case services::LastFetchStatus::Pending:
            Logger::Log("Latest Fetch call still pending.");
            return;
        case services::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case services::FetchFailureReason::Throttled:
                    Logger::Log("Fetch throttled until " + RemoteConfigService::formatTime(info.throttledEndTime));
                    break;
                case services::FetchFailureReason::Error:
                    Logger::Log("Fetch failed for unknown reason");
                    break;
                case services::FetchFailureReason::Invalid:
                    break;
            }
            return;
        case services::LastFetchStatus::Success:
            // Activation is requested on this path alone; a pending or failed fetch leaves the
            // values in use as they are. No order is rebuilt here: Ads picks up a changed text at
            // its next sort.
            service->activateAsync();
            Logger::Log("Remote data loaded and ready (last fetch time " +
                        RemoteConfigService::formatTime(info.fetchTime) + ").");
            return;
    }
}

// ---------------------------------------------------------------- country

std::string AdsRemoteConfig::GetISOCode() {
    engine::Device* d = device();
    std::string code;
    if (d && d->isAndroid()) {
        code = GetISOCodeOnAndroid();
    } else if (d && d->isIos()) {
        code = GetISOCodeOnIOS();
    } else if (d) {
        code = d->country();
    }
    return isBlank(code) ? "unknown" : code;
}

std::string AdsRemoteConfig::GetISOCodeOnAndroid() {
    engine::Device* d = device();
    if (!d) return {};
    engine::AndroidBridge& bridge = d->bridge();
    engine::BridgeValue localeValue = bridge.callStatic("java.util.Locale", "getDefault");
    // get_if gives null when the bridge returned another kind of value, so an unexpected answer
    // ends as an empty code instead of an exception.
    const auto* locale = std::get_if<engine::BridgeObject>(&localeValue);
    if (!locale || locale->isNull()) {
        engine::Log::info("locale null");
        return {};
    }
    auto text = [&](const char* method) {
        engine::BridgeValue v = bridge.call(*locale, method);
        const auto* s = std::get_if<std::string>(&v);
        return s ? *s : std::string();
    };
    std::string country = text("getCountry");
    engine::Log::info("Android lang: " + text("getLanguage") + "_" + country);
    // Released only after the last call on the object; country is already a separate string by
    // then.
    bridge.release(*locale);
    return country;
}

// The empty result becomes "unknown" in GetISOCode, so iOS players get the "default" entries.
std::string AdsRemoteConfig::GetISOCodeOnIOS() { return {}; }

// ---------------------------------------------------------------- lookups

std::string AdsRemoteConfig::GetRemoteConfigKey(AdPlacement placement) {
    auto it = ad_config_keys.find(placement);
    return it != ad_config_keys.end() ? it->second : ad_config;
}

// With the built-in banner text, "US" is lowered to "us" and gives "a2,a1,f1,f2,u", while "DE" has
// no member and gives the "default" order, "a1,a2,f1,f2,u".
std::string AdsRemoteConfig::GetConfigStr(const std::string& jsonText, AdPlacement placement) {
    const std::string country = lowered(GetISOCode());
    Logger::Log("country: " + country);
    // Shared exit for unusable texts: it logs the reason, counts the lookup as local and returns
    // default_config, so callers always get a string.
    auto fail = [&](const std::string& error) {
        Logger::LogError("GetConfigStr<" + std::string(adPlacementName(placement)) + ">: " + error);
        ConfigGetEvent(false, placement);
        return default_config;
    };
    engine::JsonDocument doc = engine::JsonDocument::parse(jsonText);
    if (!doc.ok()) return fail(doc.error());
    const engine::JsonValue& root = doc.root();
    if (!root.isObject())
        return fail(std::string("the configuration is a JSON ") + root.typeName() + ", not an object");
    // A text counts as remote when it has no "local" member, wherever it came from; the member's
    // value does not matter.
    ConfigGetEvent(!root.has(local), placement);
    std::optional<engine::JsonValue> chosen = root.find(country);
    // Points into country, which is const and lives to the end of the method, so the error message
    // below can still use it.
    const char* member = country.c_str();
    if (!chosen) {
        chosen = root.find("default");
        member = "default";
    }
    if (!chosen) {
        ConfigGetEvent(false, placement);
        return default_config;
    }
    if (!chosen->isString())
        return fail(std::string("member \"") + member + "\" is a JSON " + chosen->typeName() + ", not a string");
    return chosen->asString();
}

// The service event needs the initialised flag and the analytics event needs debug mode with
// analytics started; the log line is written in any case.
void AdsRemoteConfig::ConfigGetEvent(bool remote, AdPlacement placement) {
    if (isRemoteConfigInitialized) {
        if (RemoteConfigService* s = RemoteConfigService::instance())
            s->logEvent(remote ? "remote ad config" : "local ad config");
    }
    if (Ads::DEBUG && GAWrapper::Inited()) {
        if (services::AnalyticsService* a = services::AnalyticsService::instance())
            a->addDesignEvent(std::string(remote ? "ads:config:remote:" : "ads:config:local:") +
                              adPlacementName(placement));
    }
    Logger::Log(remote ? "got remote config" : "got local config");
}

std::string AdsRemoteConfig::GetBannerOrder() {
    return GetConfigStr(textFor(ad_banner, local_banner_order_str), AdPlacement::Banner);
}

std::string AdsRemoteConfig::GetInterstitialOrder() {
    return GetConfigStr(textFor(ad_inter, local_interstitial_order_str), AdPlacement::Interstitial);
}

std::string AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement placement) {
    // The key differs by placement but the built-in text does not, so before initialisation the
    // rewarded placements share one order per country.
    return GetConfigStr(textFor(GetRemoteConfigKey(placement), local_rewarded_video_order_str), placement);
}

// Both outputs are assigned on every path, so the caller can use them without checking for
// failure.
void AdsRemoteConfig::GetInterstitialRuler(int& startLevel, int& interval) {
    if (!isRemoteConfigInitialized) {
        startLevel = default_interstitial_start_level;
        interval = default_interstitial_start_interval;
        Logger::Log("GetInterstitialRuler: remote config not initialized, using " + std::to_string(startLevel) + "|" +
                    std::to_string(interval));
        return;
    }
    const std::string text = textFor(ad_inter_country, local_interstitial_ruler_str);
    const std::string country = lowered(GetISOCode());
    Logger::Log("country: " + country);

    std::string chosen;
    std::string fallback;
    // A failure only blocks the fallback to "default": a country match found before the bad member
    // still counts.
    bool failed = false;
    engine::JsonDocument doc = engine::JsonDocument::parse(text);
    if (!doc.ok() || !doc.root().isObject()) {
        Logger::LogError("GetInterstitialRuler: " +
                         (doc.ok() ? std::string("the ruler is not a JSON object") : doc.error()));
        failed = true;
    } else {
        // All members are scanned without stopping at a match, so if a country is listed twice the
        // later member wins. In the built-in text "us" matches nothing, "default" sets fallback to
        // "3|15", and the empty "local" array adds nothing.
        for (const auto& [name, value] : doc.root().members()) {
            if (!value.isArray()) {
                Logger::LogError("GetInterstitialRuler: member \"" + name + "\" is not an array");
                failed = true;
                break;
            }
            for (const engine::JsonValue& element : value.elements()) {
                // Elements are read as text: a number element reads as its JSON text.
                const std::string e = element.isString() ? element.asString() : element.dump();
                if (e == country) {
                    chosen = name;
                } else if (e == "default") {
                    fallback = name;
                }
            }
        }
    }
    if (!failed && chosen.empty()) chosen = fallback;

    // Filled in before the checks, so the early returns below leave usable numbers.
    startLevel = default_interstitial_start_level;
    interval = default_interstitial_start_interval;
    if (isBlank(chosen)) {
        Logger::Log("ruler:null");
        return;
    }
    const std::string ruler = trimmed(chosen);
    // "3|15" has its bar at 1, giving start 3 and rest "15". Without a bar both values stay empty
    // and the error branch below is taken.
    const std::size_t bar = ruler.find('|');
    std::optional<int> start = bar == std::string::npos ? std::nullopt : parseDecimalInt(ruler.substr(0, bar));
    std::optional<int> seconds;
    if (bar != std::string::npos) {
        std::string rest = ruler.substr(bar + 1);
        // Text after a second bar is ignored: "5|20|x" gives 20 seconds. With no second bar, find
        // returns npos and the whole rest is parsed.
        seconds = parseDecimalInt(rest.substr(0, rest.find('|')));
    }
    if (!start || !seconds) {
        Logger::LogError("GetInterstitialRuler: \"" + ruler + "\" is not <start level>|<interval>");
        return;
    }
    // Both values are replaced together or not at all, so a half-readable ruler never mixes with
    // the defaults.
    startLevel = *start;
    interval = *seconds;
}
