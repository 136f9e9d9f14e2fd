/*
 * Runs the simulated Facebook ad SDK inside a test world, where ads call back as the world's
 * frames advance. Each test picks a profile with use(), creates an ad, sets its callbacks, loads
 * it and lets time pass before showing it. Besides the order of callbacks, the tests cover how an
 * ad is tied to a scene object, and how a full-screen ad stops the app's game time and lets it go
 * on again.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "services/adnetworks/FbAdSdk.h"
#include "services/adnetworks/FbAdView.h"
#include "services/adnetworks/FbInterstitialAd.h"
#include "services/adnetworks/FbRewardedVideoAd.h"
#include "tests/services/adnetworks/SandboxFixture.h"

using namespace services;
using Strings = std::vector<std::string>;

using FbAdSdkTest = SandboxFixture;

TEST_F(FbAdSdkTest, ARewardedVideoWatchedToTheEndCompletesSucceedsThenCloses) {
    use(R"({"fb ad": {"show_seconds": 2}})");
    auto ad = FbRewardedVideoAd::Create("rv");
    Strings seen;
    ad->DidLoad = [&] { seen.push_back("load"); };
    ad->WillLogImpression = [&] { seen.push_back("impression"); };
    ad->Complete = [&] { seen.push_back("complete"); };
    ad->DidSucceed = [&] { seen.push_back("succeed"); };
    ad->DidClose = [&] { seen.push_back("close"); };
    // Nothing is loaded yet, so Show() refuses by its return value and leaves no entry in `seen`.
    EXPECT_FALSE(ad->Show());
    ad->LoadAd();
    ctx.seconds(1.0);
    ASSERT_TRUE(ad->IsValid());
    EXPECT_TRUE(ad->Show());
    // Showing uses the ad up at once, while it is still on the screen, so another show needs
    // another load.
    EXPECT_FALSE(ad->IsValid());
    ctx.seconds(3.0);
    EXPECT_EQ(seen, (Strings{"load", "impression", "complete", "succeed", "close"}));
    EXPECT_EQ(traced(R"("network":"fb ad","event":"didSucceed","unit":"rv")"), 1);
}

TEST_F(FbAdSdkTest, AdsCallBackOnlyWhileTheirSceneObjectLives) {
    use();
    engine::GameObject* owner = ctx.world().createObject("AdsOwner");
    auto ad = FbInterstitialAd::Create("i");
    // Ties the ad's callbacks to this object. The object is destroyed while the load is still
    // under way, so the load finishes with nobody to tell: DidLoad stays silent although the ad
    // becomes valid.
    ad->Register(owner);
    int loads = 0;
    ad->DidLoad = [&] { ++loads; };
    ad->LoadAd();
    ctx.world().destroy(owner);
    ctx.seconds(1.0);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(ad->IsValid());  // loaded all the same
}

TEST_F(FbAdSdkTest, EmptyPlacementIdsNeverLoad) {
    use();
    auto view = FbAdView::Create("");
    std::string error;
    // The failure comes through the callback, not from LoadAd() itself, so a caller that sets no
    // callback learns of it only when Show() returns false.
    view->DidFailWithError = [&](const std::string& e) { error = e; };
    view->LoadAd();
    ctx.seconds(1.0);
    EXPECT_EQ(error, "Invalid placement id");
    EXPECT_FALSE(view->Show());
}

TEST_F(FbAdSdkTest, ATappedBannerReportsItsClick) {
    use(R"({"fb ad": {"viewer": "tap"}})");
    auto view = FbAdView::Create("b");
    Strings seen;
    view->DidLoad = [&] { seen.push_back("load"); };
    view->WillLogImpression = [&] { seen.push_back("impression"); };
    view->DidClick = [&] { seen.push_back("click"); };
    view->LoadAd();
    ctx.seconds(1.0);
    EXPECT_TRUE(view->Show());
    // Gives the simulated viewer time to tap. The second wait, after Dispose(), shows that a
    // disposed view reports nothing more.
    ctx.seconds(2.0);
    view->Dispose();
    ctx.seconds(2.0);
    EXPECT_EQ(seen, (Strings{"load", "impression", "click"}));
}

namespace {

// Hears the app's pause and resume, as the game's own pause hooks do.
class PauseListener : public engine::Component {
public:
    // The pause states in the order they came. One show must give exactly {true, false}, so a
    // pause reported twice or a missing resume is noticed.
    std::vector<bool> heard;

protected:
    void onAppPause(bool paused) override { heard.push_back(paused); }
};

}  // namespace

TEST_F(FbAdSdkTest, AShownFullScreenAdPausesTheAppsGameTimeUntilItCloses) {
    struct Case {
        const char* profile;
        bool rewarded;
    };
    // Covers both kinds of full-screen ad, and a video closed early, since the app has to resume
    // however the ad ends.
    const Case cases[] = {
        {R"({"fb ad": {"show_seconds": 2}})", false},
        {R"({"fb ad": {"show_seconds": 2}})", true},
        {R"({"fb ad": {"show_seconds": 2, "viewer": "close"}})", true},
    };
    for (const Case& c : cases) {
        // The cases share one world and each sets its profile anew. The listener is destroyed at
        // the end of a case, so the next one starts with an empty list.
        use(c.profile);
        auto* listener = ctx.world().createObject("Listener")->addComponent<PauseListener>();
        // Only one of the two is filled, depending on the case. Both are declared out here so that
        // the ad lives until the case ends and not just until its branch does.
        std::shared_ptr<FbInterstitialAd> inter;
        std::shared_ptr<FbRewardedVideoAd> video;
        bool closed = false;
        if (c.rewarded) {
            video = FbRewardedVideoAd::Create("rv");
            video->DidClose = [&] { closed = true; };
            video->LoadAd();
        } else {
            inter = FbInterstitialAd::Create("i");
            inter->DidClose = [&] { closed = true; };
            inter->LoadAd();
        }
        ctx.seconds(1.0);
        ASSERT_TRUE(c.rewarded ? video->Show() : inter->Show()) << c.profile;
        // The pause is checked after two frames, not straight after Show(), to let it reach the
        // app and its components.
        ctx.frames(2);
        ASSERT_TRUE(ctx.world().appPaused()) << c.profile;
        EXPECT_EQ(listener->heard, std::vector<bool>{true});
        const double shownAt = ctx.world().time().gameTime();
        // Frames keep running during the pause and only game time stands still, which is why the
        // two times must be exactly equal. Anything that has to go on under an ad can't be timed
        // by game time.
        ctx.seconds(0.5);
        EXPECT_EQ(ctx.world().time().gameTime(), shownAt) << "no game time under the ad";
        // Together with the half second before, this goes well past the two-second show. The ad's
        // own countdown must run on another clock than game time, or it would never reach its end.
        ctx.seconds(3.0);
        EXPECT_TRUE(closed) << c.profile;
        EXPECT_FALSE(ctx.world().appPaused());
        EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
        const double resumedAt = ctx.world().time().gameTime();
        ctx.seconds(0.5);
        EXPECT_NEAR(ctx.world().time().gameTime() - resumedAt, 0.5, 0.02) << "game time goes on after the close";
        // Removes this case's listener, and the frame after it lets the world finish with the
        // object before the next case begins.
        ctx.world().destroy(&listener->gameObject());
        ctx.frames(1);
    }
}
