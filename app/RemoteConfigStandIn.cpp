#include "app/RemoteConfigStandIn.h"

#include "engine/core/SystemRegistration.h"
#include "engine/core/World.h"
#include "services/remoteconfig/RemoteConfigProfile.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/remoteconfig/RemoteConfigSystem.h"

namespace app {

RemoteConfigStandIn::RemoteConfigStandIn(engine::World& world, const AppOptions& options) {
    services::RemoteConfigServiceOptions o;
    if (!options.remoteConfigFile.empty()) o.profile = services::RemoteConfigProfile::load(options.remoteConfigFile);
    // A run given its seed repeats itself: its fetch and throttle times start from a fixed moment.
    if (options.seed) o.startEpochSeconds = 1767225600.0;  // 2026-01-01 00:00:00 UTC
    // Over HTTP when a URL is given or configured; the profile then decides only the dependency check.
    o.url = options.remoteConfigUrl.empty() ? services::RemoteConfigSettings::load(options.dataDir).url
                                            : options.remoteConfigUrl;
    if (!o.url.empty() && !options.dataDir.empty())
        o.cacheFile = options.dataDir / services::RemoteConfigSettings::kCacheFileName;
    m_service = std::make_unique<services::RemoteConfigService>(o);
    services::RemoteConfigService::setInstance(m_service.get());
    m_system = std::make_unique<services::RemoteConfigSystem>(*m_service);
    m_registration = std::make_unique<engine::SystemRegistration>(world, *m_system);
}

RemoteConfigStandIn::~RemoteConfigStandIn() = default;

}  // namespace app
