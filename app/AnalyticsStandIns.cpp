/*
 * Builds two service-and-system pairs, analytics first and social second, and ties both to the
 * world's frame. In each pair the service comes first, is installed as the global instance, is
 * handed to its system, and the system is registered with the world last.
 */
#include "app/AnalyticsStandIns.h"

#include "engine/core/SystemRegistration.h"
#include "engine/core/World.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSystem.h"
#include "services/social/SocialSdk.h"
#include "services/social/SocialSystem.h"

namespace app {

AnalyticsStandIns::AnalyticsStandIns(engine::World& world, const AppOptions& options) {
    services::AnalyticsServiceOptions a;
    a.dataDir = options.dataDir;
    a.remoteFile = options.analyticsRemoteFile;
    a.uploadUrl = options.analyticsUrl;
    m_analytics = std::make_unique<services::AnalyticsService>(a);
    services::AnalyticsService::setInstance(m_analytics.get());
    m_analyticsSystem = std::make_unique<services::AnalyticsSystem>(*m_analytics);
    m_analyticsRegistration = std::make_unique<engine::SystemRegistration>(world, *m_analyticsSystem);

    m_social = std::make_unique<services::SocialSdk>();
    services::SocialSdk::setInstance(m_social.get());
    m_socialSystem = std::make_unique<services::SocialSystem>(*m_social);
    m_socialRegistration = std::make_unique<engine::SystemRegistration>(world, *m_socialSystem);
}

// Defaulted here, where the types the header only declares are complete. Members go in reverse
// order: registration, then system, then service.
AnalyticsStandIns::~AnalyticsStandIns() = default;  // the analytics service flushes as it goes

}  // namespace app
