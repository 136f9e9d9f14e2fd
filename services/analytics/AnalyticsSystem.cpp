/*
 * Forwards the frame's start to the service's update and its end to flush.
 */
#include "services/analytics/AnalyticsSystem.h"

#include "services/analytics/AnalyticsService.h"

namespace services {

void AnalyticsSystem::frameStart() { m_service.update(); }

void AnalyticsSystem::frameEnd() { m_service.flush(); }

}  // namespace services
