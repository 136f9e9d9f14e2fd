#pragma once
// Drives the remote-configuration service from the frame loop: its continuations run at the start
// of every frame, on the main thread, before anything of the game.

#include "engine/core/System.h"

namespace services {

class RemoteConfigService;

class RemoteConfigSystem final : public engine::System {
public:
    /// The service must outlive the system's registration.
    explicit RemoteConfigSystem(RemoteConfigService& service) : m_service(service) {}

    void frameStart() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::RemoteConfig; }

private:
    RemoteConfigService& m_service;
};

}  // namespace services
