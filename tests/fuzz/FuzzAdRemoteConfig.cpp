// The remote ad-configuration texts: per-country order texts and the interstitial ruler. The
// input's first byte picks the kind of text, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/AdsRemoteConfig.h"
#include "game/ads/Logger.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/remoteconfig/RemoteConfigSystem.h"

namespace {

struct Fixture {
    engine::World world;
    engine::Device device;
    services::RemoteConfigService remote;
    Fixture() : device(deviceOptions()) {
        Logger::Enable = false;
        engine::Log::setEcho(false);
        world.addSystem(&device);
        services::RemoteConfigService::setInstance(&remote);
    }
    static engine::DeviceOptions deviceOptions() {
        engine::DeviceOptions o;
        o.platform = "desktop";
        o.country = "FR";
        return o;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture* f = new Fixture();
    if (size == 0) return 0;
    const std::uint8_t kind = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (kind % 2 == 0) {
        // An order text for one placement.
        std::string order = AdsRemoteConfig::GetConfigStr(text, static_cast<AdPlacement>((kind / 2) % 8));
        (void)order;
    } else {
        // The ruler, served by the remote-configuration service.
        AdsRemoteConfig::isRemoteConfigInitialized = true;
        f->remote.setDefaultsAsync({{AdsRemoteConfig::ad_inter_country, text}}, {});
        f->remote.update();
        int start = 0;
        int interval = 0;
        AdsRemoteConfig::GetInterstitialRuler(start, interval);
        AdsRemoteConfig::isRemoteConfigInitialized = false;
    }
    return 0;
}
