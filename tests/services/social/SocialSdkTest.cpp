// The social SDK stand-in: initialisation in the main loop, callbacks, and its trace.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SystemRegistration.h"
#include "engine/core/Trace.h"
#include "services/social/SocialSdk.h"
#include "services/social/SocialSystem.h"
#include "tests/support/SceneTestContext.h"

namespace {
// Stores the field text of "social" trace records while it lives. The listener captures this, so
// the destructor must replace it before lines goes away.
class SocialTrace {
public:
    SocialTrace() {
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            // rfind at position 0 matches only a leading comma, so `,"call":"init"` is stored as
            // `"call":"init"`, while text without one is kept whole.
            if (r.kind() == "social") lines.push_back(r.fields().substr(r.fields().rfind(',', 0) == 0 ? 1 : 0));
        });
    }
    ~SocialTrace() { engine::Trace::setListener({}); }
    std::vector<std::string> lines;
};
}  // namespace

TEST(SocialSdk, InitCompletesAtTheNextFrameAndEveryCallIsTraced) {
    SocialTrace trace;
    testing_support::SceneTestContext ctx;
    services::SocialSdk sdk({"app-42", true});
    services::SocialSystem system(sdk);
    // Links the system to the world, so that ctx.frames reaches the SDK. Declared last, it is
    // destroyed before the system, SDK and context it depends on.
    engine::SystemRegistration registration(ctx.world(), system);
    int completions = 0;
    std::vector<bool> hides;
    sdk.init([&] { ++completions; }, [&](bool shown) { hides.push_back(shown); });
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_EQ(completions, 0);  // never inside init
    ctx.frames(1);
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(completions, 1);
    // A second frame must not fire the completion again.
    ctx.frames(1);
    EXPECT_EQ(completions, 1);
    sdk.activateApp();
    sdk.setAdvertiserTrackingEnabled(true);
    sdk.showOwnScreen(false);
    // No frame runs in between, so the callback must fire inside showOwnScreen.
    EXPECT_EQ(hides, std::vector<bool>{false});
    EXPECT_TRUE(sdk.advertiserTrackingEnabled());
    EXPECT_EQ(sdk.activations(), 1);
    EXPECT_EQ(sdk.appId(), "app-42");
    const std::vector<std::string> expected = {
        R"("call":"init")",
        R"("call":"initComplete","initialized":true)",
        R"("call":"activateApp")",
        R"("call":"setAdvertiserTracking","enabled":true)",
        R"("call":"hide","isGameShown":false)",
    };
    // Comparing whole vectors also catches extra, missing or reordered calls.
    EXPECT_EQ(trace.lines, expected);
}

TEST(SocialSdk, AFailedInitLeavesItUninitialisedAndStillCallsBack) {
    services::SocialSdk sdk({"app", false});
    bool called = false;
    sdk.init([&] { called = true; }, {});
    // With no world here, update is called directly to deliver the completion.
    sdk.update();
    EXPECT_TRUE(called);
    EXPECT_FALSE(sdk.isInitialized());
}
