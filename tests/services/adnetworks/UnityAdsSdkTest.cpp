#include <gtest/gtest.h>

#include "services/adnetworks/UnityAdsSdk.h"
#include "tests/services/adnetworks/SandboxFixture.h"

using namespace services;
using Strings = std::vector<std::string>;

namespace {

// Flattens the callbacks into one list, so a test checks their order and number as well as their
// content. The error text is dropped, which keeps the tests independent of its wording.
struct Recorder : UnityAdsListener {
    Strings seen;
    void OnUnityAdsReady(const std::string& p) override { seen.push_back("ready:" + p); }
    void OnUnityAdsDidError(const std::string&) override { seen.push_back("error"); }
    void OnUnityAdsDidStart(const std::string& p) override { seen.push_back("start:" + p); }
    void OnUnityAdsDidFinish(const std::string& p, UnityAdsShowResult r) override {
        seen.push_back("finish:" + p + ":" +
                       (r == UnityAdsShowResult::Finished  ? "finished"
                        : r == UnityAdsShowResult::Skipped ? "skipped"
                                                           : "failed"));
    }
};

}  // namespace

using UnityAdsSdkTest = SandboxFixture;

TEST_F(UnityAdsSdkTest, AWatchedPlacementFinishesAndAClosedOneIsSkipped) {
    use(R"({"Unity Ads": {"units": {"skip": {"viewer": "close"}}}})");
    UnityAdsSdk& unity = nets->unity();
    Recorder r;
    unity.Initialize("5071961");
    unity.AddListener(&r);
    unity.Load("watch");
    unity.Load("skip");
    EXPECT_FALSE(unity.IsReady("watch"));
    ctx.seconds(2.0);
    ASSERT_TRUE(unity.IsReady("watch"));
    unity.Show("watch");
    EXPECT_FALSE(unity.IsReady("watch"));  // used up until loaded again
    ctx.seconds(6.0);
    unity.Show("skip");
    ctx.seconds(6.0);
    // The recorder dies with the test body, but the networks live on in the fixture until later.
    unity.RemoveListener(&r);
    EXPECT_EQ(r.seen, (Strings{"ready:watch", "ready:skip", "start:watch", "finish:watch:finished", "start:skip",
                               "finish:skip:skipped"}));
}

TEST_F(UnityAdsSdkTest, ShowingAPlacementThatIsNotReadyFails) {
    use();
    UnityAdsSdk& unity = nets->unity();
    Recorder r;
    unity.Initialize("g");
    unity.AddListener(&r);
    ctx.seconds(1.0);
    unity.Show("video");  // never asked about before: not ready, caching starts
    ctx.seconds(1.0);
    EXPECT_EQ(r.seen, (Strings{"error", "finish:video:failed", "ready:video"}));
    unity.RemoveListener(&r);
}

TEST_F(UnityAdsSdkTest, APlacementThatDidNotFillIsTriedAgainLater) {
    // The fixed seed makes the fill results repeatable; ten retry intervals leave room for several
    // failed attempts.
    use(R"({"Unity Ads": {"fill": 0.5}})", 7);
    UnityAdsSdk& unity = nets->unity();
    unity.Initialize("g");
    unity.Load("video");
    ctx.seconds(10.0 * UnityAdsSdk::kRetrySeconds);
    EXPECT_TRUE(unity.IsReady("video"));
}

TEST_F(UnityAdsSdkTest, TheBannerReportsAFinishedShowOnceOnTheScreen) {
    use();
    UnityAdsSdk& unity = nets->unity();
    Recorder r;
    unity.Initialize("g");
    unity.AddListener(&r);
    unity.Load("Banner_Android");
    ctx.seconds(1.0);
    unity.ShowBanner("Banner_Android");
    ctx.frames(2);
    EXPECT_TRUE(unity.bannerOnScreen());
    unity.HideBanner();
    EXPECT_FALSE(unity.bannerOnScreen());
    EXPECT_TRUE(unity.IsReady("Banner_Android"));  // hidden, not destroyed
    // Hiding the banner adds no entry, and the finish came while it was still showing.
    EXPECT_EQ(r.seen, (Strings{"ready:Banner_Android", "start:Banner_Android", "finish:Banner_Android:finished"}));
    unity.RemoveListener(&r);
}

TEST_F(UnityAdsSdkTest, AnUnsupportedDeviceNeverInitialises) {
    std::string error;
    auto profile = AdSandboxProfile::parse("{}", error);
    // The last argument is true in the fixture's use(); false here makes the device unsupported,
    // so time passing changes nothing.
    AdNetworks desktop(ctx.world(), *profile, 1, false);
    desktop.unity().Initialize("g");
    desktop.unity().Load("video");
    ctx.seconds(2.0);
    EXPECT_FALSE(desktop.unity().IsInitialized());
    EXPECT_FALSE(desktop.unity().IsReady("video"));
}
