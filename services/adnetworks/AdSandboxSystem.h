#pragma once
// Drives the ad network sandboxes from the frame loop: their scheduled steps run at the start of
// every frame, on the main thread, after the hand-over queue of SDK events and before anything of
// the game.

#include <vector>

#include "engine/core/System.h"

namespace services {

class AdSandbox;

class AdSandboxSystem final : public engine::System {
public:
    /// The sandboxes must outlive the system's registration.
    explicit AdSandboxSystem(std::vector<AdSandbox*> sandboxes) : m_sandboxes(std::move(sandboxes)) {}

    void frameStart() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::AdSandboxes; }

private:
    std::vector<AdSandbox*> m_sandboxes;
};

}  // namespace services
