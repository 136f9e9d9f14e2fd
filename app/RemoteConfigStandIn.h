#pragma once
// The run's remote-configuration service stand-in: its server profile from --remote-config FILE
// (without one the service is available, every fetch succeeds and the server has no values), or
// the studio's server over HTTP(S) with --remote-config-url or the data folder's settings,
// installed as the game's instance before the first scene and driven by its frame system.

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class SystemRegistration;
class World;
}  // namespace engine
namespace services {
class RemoteConfigService;
class RemoteConfigSystem;
}  // namespace services

namespace app {

class RemoteConfigStandIn {
public:
    RemoteConfigStandIn(engine::World& world, const AppOptions& options);
    /// Before the world goes: leaves the frame phases.
    ~RemoteConfigStandIn();
    RemoteConfigStandIn(const RemoteConfigStandIn&) = delete;
    RemoteConfigStandIn& operator=(const RemoteConfigStandIn&) = delete;

private:
    // In construction order; the system leaves the frame phases before it goes.
    std::unique_ptr<services::RemoteConfigService> m_service;
    std::unique_ptr<services::RemoteConfigSystem> m_system;
    std::unique_ptr<engine::SystemRegistration> m_registration;
};

}  // namespace app
