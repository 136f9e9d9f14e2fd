// The social SDK starter: one instance, the SDK's start, its callbacks and the started flag.

#include <gtest/gtest.h>

#include "game/analytics/Analysis.h"
#include "game/analytics/FBWrapper.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/support/LogCapture.h"

namespace {
class AnalysisTest : public AnalyticsFixture {
protected:
    Analysis& makeStarter() { return *world->createObject("Analysis")->addComponent<Analysis>(); }
};
}  // namespace

TEST_F(AnalysisTest, StartsTheSdkAndReportsActivationOnceItIsUp) {
    // This collector has to exist before the starter, or the "init" record would be missed.
    TraceLines socialTrace("social");
    testing_support::LogCapture log;
    Analysis& a = makeStarter();
    EXPECT_EQ(Analysis::Instance(), &a);
    EXPECT_TRUE(GGame::Game::IsAnalysisInited());  // set once the start was asked for
    EXPECT_FALSE(social->isInitialized());
    ASSERT_EQ(a.list.size(), 1u);
    EXPECT_NE(dynamic_cast<FBWrapper*>(a.list[0].get()), nullptr);
    // The start is only requested when the component is added; this frame completes it and runs
    // the callback that activates the app.
    frames(1);
    EXPECT_TRUE(social->isInitialized());
    EXPECT_EQ(social->activations(), 1);
    EXPECT_TRUE(social->advertiserTrackingEnabled());
    EXPECT_TRUE(log.contains("social SDK initialised for app twofold-desktop"));
    EXPECT_EQ(socialTrace.lines, (std::vector<std::string>{
                                     R"("call":"init")", R"("call":"initComplete","initialized":true)",
                                     R"("call":"activateApp")", R"("call":"setAdvertiserTracking","enabled":true)"}));

    social->showOwnScreen(true);  // the hide callback switches tracking on again, nothing else
    EXPECT_EQ(socialTrace.lines.back(), R"("call":"setAdvertiserTracking","enabled":true)");

    // A second starter queues its own object for destruction and leaves the first one registered
    // as the instance.
    engine::GameObject* copy = world->createObject("Analysis (copy)");
    copy->addComponent<Analysis>();
    EXPECT_TRUE(copy->destroyQueued());
    EXPECT_EQ(Analysis::Instance(), &a);
}

TEST_F(AnalysisTest, AnSdkThatIsUpAlreadyIsOnlyActivated) {
    // The SDK is brought up with empty callbacks before the collector is made, so the expected
    // lines hold only what FBWrapper::Init causes: no second "init" may appear.
    social->init({}, {});
    social->update();
    TraceLines socialTrace("social");
    FBWrapper fb;
    fb.Init();
    EXPECT_EQ(socialTrace.lines, (std::vector<std::string>{R"("call":"activateApp")",
                                                           R"("call":"setAdvertiserTracking","enabled":true)"}));
}

TEST_F(AnalysisTest, AFailedSdkStartIsLoggedAndTrackingStillSwitchedOn) {
    // Failure must be chosen before the starter asks for the start, because the outcome is settled
    // in the next frame. A failed start skips activation but still enables tracking.
    social->setInitSucceeds(false);
    testing_support::LogCapture log;
    makeStarter();
    frames(1);
    EXPECT_FALSE(social->isInitialized());
    EXPECT_EQ(social->activations(), 0);
    EXPECT_TRUE(log.contains("Failed to Initialize the social SDK"));
    EXPECT_TRUE(social->advertiserTrackingEnabled());
}

TEST_F(AnalysisTest, ACallbackAfterTheStarterIsGoneDoesNothing) {
    {
        // The inner scope drops the only owner while the start is pending. The later update still
        // initialises the SDK, and zero activations show that the wrapper's callback had no
        // effect.
        auto fb = std::make_shared<FBWrapper>();
        fb->Init();
    }
    social->update();  // completes with nobody left to hear it
    EXPECT_TRUE(social->isInitialized());
    EXPECT_EQ(social->activations(), 0);
}
