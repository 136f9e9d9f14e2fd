/*
 * Checks how the JSON text that steers the simulated ad networks becomes rules. parse() either
 * gives a profile or fills in an error, and rule() then answers for a network and unit by layering
 * unit settings over the network's, and those over built-in defaults. The tests cover that
 * layering, the inputs parse() refuses, and load() with no file behind the path.
 */
#include <gtest/gtest.h>

#include "services/adnetworks/AdSandboxProfile.h"

using services::AdEventThread;
using services::AdFill;
using services::AdSandboxProfile;
using services::AdViewer;

TEST(AdSandboxProfile, UnitsStartFromTheirNetworkAndOverrideIt) {
    std::string error;
    auto p = AdSandboxProfile::parse(R"({"admob": {"fill": 0.25, "latency_ms": 800, "viewer": "tap",
        "thread": "other", "show_seconds": 3, "reward": "after_close",
        "units": {"u1": {"fill": "never", "silent": true}}}})",
                                     error);
    ASSERT_TRUE(p) << error;
    // "other-unit" is not listed under "units", so the rule it gets is the network's own. The 800
    // ms of the text come out as 0.8 seconds.
    const auto& net = p->rule("admob", "other-unit");
    EXPECT_EQ(net.fill, AdFill::Chance);
    EXPECT_DOUBLE_EQ(net.fillChance, 0.25);
    EXPECT_DOUBLE_EQ(net.latencySeconds, 0.8);
    EXPECT_EQ(net.viewer, AdViewer::Tap);
    EXPECT_EQ(net.thread, AdEventThread::Other);
    EXPECT_DOUBLE_EQ(net.showSeconds, 3.0);
    EXPECT_TRUE(net.rewardAfterClose);
    EXPECT_FALSE(net.silentAfterShow);
    const auto& unit = p->rule("admob", "u1");
    EXPECT_EQ(unit.fill, AdFill::Never);
    EXPECT_TRUE(unit.silentAfterShow);
    EXPECT_DOUBLE_EQ(unit.latencySeconds, 0.8);  // inherited
    EXPECT_EQ(unit.viewer, AdViewer::Tap);
    // A network the profile does not name keeps the plain rules: fill after a short latency, watch.
    const auto& plain = p->rule("fb ad", "x");
    EXPECT_EQ(plain.fill, AdFill::Always);
    EXPECT_EQ(plain.viewer, AdViewer::Watch);
    EXPECT_EQ(plain.thread, AdEventThread::Main);
}

TEST(AdSandboxProfile, RefusesWhatItCannotRead) {
    // Each text breaks one thing: a root that is no object, an unknown network, a chance above 1,
    // an unknown word, a negative time, a value of the wrong type, or an unknown key inside a
    // unit.
    const char* bad[] = {
        "[]",
        R"({"adcolony": {}})",
        R"({"admob": {"fill": 1.5}})",
        R"({"admob": {"fill": "sometimes"}})",
        R"({"admob": {"latency_ms": -1}})",
        R"({"admob": {"viewer": "sleep"}})",
        R"({"admob": {"thread": "gpu"}})",
        R"({"admob": {"silent": "yes"}})",
        R"({"admob": {"reward": "never"}})",
        R"({"admob": {"units": []}})",
        R"({"admob": {"units": {"u": {"colour": 1}}}})",
    };
    for (const char* text : bad) {
        // Declared anew for each text, so a message left by the one before can't satisfy the check
        // that this refusal gave its own.
        std::string error;
        EXPECT_FALSE(AdSandboxProfile::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// load() has no error to hand back: a path without a file counts as a profile that names no
// network, which leaves each network on the default rules.
TEST(AdSandboxProfile, AMissingFileGivesThePlainProfile) {
    auto p = AdSandboxProfile::load("/nonexistent/ads.json");
    EXPECT_TRUE(p.networks.empty());
}
