#pragma once
// One network's sandbox on a clock the test moves by hand, with a recorder of what it traces.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "services/adnetworks/AdSandbox.h"

class ManualSandbox {
public:
    ManualSandbox(std::string network, std::string_view profileText, std::uint32_t seed = 1) {
        std::string error;
        auto profile = services::AdSandboxProfile::parse(profileText, error);
        EXPECT_TRUE(profile) << error;
        sandbox = std::make_unique<services::AdSandbox>(
            std::move(network), profile.value_or(services::AdSandboxProfile{}), seed, [this] { return now; });
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() == "sdk") events.push_back(r.fields());
        });
    }
    ~ManualSandbox() { engine::Trace::setListener({}); }

    /// Moves the clock on by `seconds` in steps of a frame, running the due steps.
    void advance(double seconds) {
        const double end = now + seconds;
        while (now < end - 1e-9) {
            now = std::min(end, now + 1.0 / 60.0);
            sandbox->update();
        }
        sandbox->update();
    }
    /// The traced event names, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const std::string& f : events) {
            auto at = f.find("\"event\":\"");
            auto end = f.find('"', at + 9);
            out.push_back(f.substr(at + 9, end - at - 9));
        }
        return out;
    }

    double now = 0.0;
    std::unique_ptr<services::AdSandbox> sandbox;
    std::vector<std::string> events;
};
