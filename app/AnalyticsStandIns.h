#pragma once
// The run's analytics service and social SDK stand-ins: made before the first scene (whose
// analytics objects start them), installed as the game's instances, driven by their frame
// systems, and flushed when the run ends.

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class World;
}
namespace services {
class AnalyticsService;
class AnalyticsSystem;
class SocialSdk;
class SocialSystem;
}  // namespace services

namespace app {

class AnalyticsStandIns {
public:
    /// Event store and settings in the data folder; remote values from --analytics-remote.
    AnalyticsStandIns(engine::World& world, const AppOptions& options);
    /// Call after the world is gone: writes the last queued events.
    ~AnalyticsStandIns();
    AnalyticsStandIns(const AnalyticsStandIns&) = delete;
    AnalyticsStandIns& operator=(const AnalyticsStandIns&) = delete;

private:
    std::unique_ptr<services::AnalyticsService> m_analytics;
    std::unique_ptr<services::AnalyticsSystem> m_analyticsSystem;
    std::unique_ptr<services::SocialSdk> m_social;
    std::unique_ptr<services::SocialSystem> m_socialSystem;
};

}  // namespace app
