#pragma once
// The run's analytics service and social SDK stand-ins: made before the first scene (whose
// analytics objects start them), installed as the game's instances, driven by their frame
// systems, and flushed when the run ends.

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class SystemRegistration;
class World;
}  // namespace engine
namespace services {
class AnalyticsService;
class AnalyticsSystem;
class SocialSdk;
class SocialSystem;
}  // namespace services

namespace app {

class AnalyticsStandIns {
public:
    /// Event store and settings in the data folder; remote values from --analytics-remote;
    /// uploads to --analytics-url or the settings' endpoint.
    AnalyticsStandIns(engine::World& world, const AppOptions& options);
    /// After the world's objects are gone (their last events are queued), before the world:
    /// leaves the frame phases and writes the last queued events.
    ~AnalyticsStandIns();
    AnalyticsStandIns(const AnalyticsStandIns&) = delete;
    AnalyticsStandIns& operator=(const AnalyticsStandIns&) = delete;

private:
    // In construction order; each system leaves the frame phases before it goes.
    std::unique_ptr<services::AnalyticsService> m_analytics;
    std::unique_ptr<services::AnalyticsSystem> m_analyticsSystem;
    std::unique_ptr<engine::SystemRegistration> m_analyticsRegistration;
    std::unique_ptr<services::SocialSdk> m_social;
    std::unique_ptr<services::SocialSystem> m_socialSystem;
    std::unique_ptr<engine::SystemRegistration> m_socialRegistration;
};

}  // namespace app
