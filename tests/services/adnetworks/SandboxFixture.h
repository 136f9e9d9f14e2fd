#pragma once
// A running world with the three ad network stand-ins under a profile text, and a recorder of
// the SDK events the trace receives.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "services/adnetworks/AdNetworks.h"
#include "services/adnetworks/AdSandbox.h"
#include "tests/support/SceneTestContext.h"

class SandboxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() == "sdk") sdk.push_back(r.fields());
        });
    }
    void TearDown() override { engine::Trace::setListener({}); }

    /// Installs the networks with this profile (and seed); the Unity SDK runs as on a phone.
    services::AdNetworks& use(std::string_view profileText = "{}", std::uint32_t seed = 1) {
        std::string error;
        auto profile = services::AdSandboxProfile::parse(profileText, error);
        EXPECT_TRUE(profile) << error;
        nets.reset();
        nets = std::make_unique<services::AdNetworks>(ctx.world(), profile.value_or(services::AdSandboxProfile{}), seed,
                                                      true);
        return *nets;
    }
    /// How many traced SDK events contain `fragment`.
    int traced(std::string_view fragment) const {
        int n = 0;
        for (const std::string& s : sdk)
            n += s.find(fragment) != std::string::npos;
        return n;
    }

    testing_support::SceneTestContext ctx;
    std::unique_ptr<services::AdNetworks> nets;
    std::vector<std::string> sdk;  // fields of every "sdk" trace record
};
