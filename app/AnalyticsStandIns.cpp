#include "app/AnalyticsStandIns.h"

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
    m_analytics = std::make_unique<services::AnalyticsService>(a);
    services::AnalyticsService::setInstance(m_analytics.get());
    m_analyticsSystem = std::make_unique<services::AnalyticsSystem>(*m_analytics);
    world.addSystem(m_analyticsSystem.get());

    m_social = std::make_unique<services::SocialSdk>();
    services::SocialSdk::setInstance(m_social.get());
    m_socialSystem = std::make_unique<services::SocialSystem>(*m_social);
    world.addSystem(m_socialSystem.get());
}

AnalyticsStandIns::~AnalyticsStandIns() {
    // The world is gone by now, and its systems' registrations with it.
    m_socialSystem.reset();
    m_analyticsSystem.reset();
    m_social.reset();
    m_analytics.reset();  // flushes
}

}  // namespace app
