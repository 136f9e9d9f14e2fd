#pragma once
// Drives the analytics service from the frame loop: the remote configuration's moment of
// readiness at the start of a frame, and the event store's batch at the end of every frame, so
// that a batch holds at most one frame's events and nothing handed over waits longer than that.

#include "engine/core/System.h"

namespace services {

class AnalyticsService;

class AnalyticsSystem final : public engine::System {
public:
    /// The service must outlive the system's registration.
    explicit AnalyticsSystem(AnalyticsService& service) : m_service(service) {}

    void frameStart() override;
    void frameEnd() override;
    /// Late in the end phase: after anything else that may still send.
    engine::SystemOrder order() const override { return engine::SystemOrder::Analytics; }

private:
    AnalyticsService& m_service;
};

}  // namespace services
