#pragma once
// Delivers the social SDK's callbacks in the main loop, at the start of every frame.

#include "engine/core/System.h"

namespace services {

class SocialSdk;

class SocialSystem final : public engine::System {
public:
    /// The SDK must outlive the system's registration.
    explicit SocialSystem(SocialSdk& sdk) : m_sdk(sdk) {}
    void frameStart() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::Social; }

private:
    SocialSdk& m_sdk;
};

}  // namespace services
