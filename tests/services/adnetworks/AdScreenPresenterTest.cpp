/*
 * Runs ads with the on-screen presenter, where an overlay object in the world stands for a
 * full-screen ad and a person's calls to tap() and close() decide how it ends. The fixture builds
 * its networks itself, and showRewarded() takes an ad through loading and showing and returns its
 * overlay. The ad's callbacks write into one list, which the tests compare to see whether the
 * reward was granted and in what order.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "services/adnetworks/AdOverlay.h"
#include "services/adnetworks/AdScreenPresenter.h"
#include "services/adnetworks/AdmobBannerView.h"
#include "services/adnetworks/AdmobRewardedAd.h"
#include "tests/services/adnetworks/SandboxFixture.h"

using namespace services;
using Strings = std::vector<std::string>;

namespace {

class AdScreenPresenterTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        std::string error;
        auto profile = AdSandboxProfile::parse(R"({"admob": {"show_seconds": 3, "viewer": "close"}})", error);
        // The viewer rule says "close early": on the screen the person at the window decides instead.
        nets = std::make_unique<AdNetworks>(ctx.world(), *profile, 1, true, true);
    }
    /// A loaded rewarded ad, shown, its overlay up.
    AdOverlay& showRewarded() {
        // The callbacks are set before the ad is loaded and shown, so `seen` holds the whole
        // sequence from the opening on.
        ad = AdmobRewardedAd::Create("r");
        ad->OnAdOpening = [this] { seen.push_back("opening"); };
        ad->OnUserEarnedReward = [this](const AdmobReward&) { seen.push_back("reward"); };
        ad->OnAdClosed = [this] { seen.push_back("closed"); };
        ad->LoadAd();
        ctx.seconds(1.0);
        ad->Show();
        ctx.frames(1);
        AdOverlay* overlay = ctx.world().findObjectOfType<AdOverlay>();
        EXPECT_TRUE(overlay);
        return *overlay;
    }
    // Kept as a member so that the ad outlives showRewarded(), as the tests close its overlay
    // after that returns.
    std::shared_ptr<AdmobRewardedAd> ad;
    Strings seen;
};

}  // namespace

TEST_F(AdScreenPresenterTest, ARewardedAdClosedBeforeItsCountdownEndsGrantsNothing) {
    AdOverlay& overlay = showRewarded();
    // About one of the three seconds of "show_seconds" has passed, so the countdown still has time
    // left when the overlay closes.
    ctx.seconds(1.0);
    EXPECT_GT(overlay.remaining(), 0.0);
    overlay.close();
    ctx.frames(2);
    EXPECT_EQ(seen, (Strings{"opening", "closed"}));
    EXPECT_EQ(ctx.world().findObjectOfType<AdOverlay>(), nullptr);
}

TEST_F(AdScreenPresenterTest, ARewardedAdClosedAfterItsCountdownGrantsTheReward) {
    AdOverlay& overlay = showRewarded();
    // Ten seconds is far past the three-second countdown, yet neither the reward nor the close has
    // been reported: both wait for close().
    ctx.seconds(10.0);  // the overlay stays until the person closes it
    ASSERT_EQ(ctx.world().findObjectOfType<AdOverlay>(), &overlay);
    EXPECT_EQ(seen, (Strings{"opening"}));
    // A tap neither closes the ad nor adds to `seen`. No frame runs between close() and the check,
    // so the reward and the closing are reported inside that call, in this order.
    overlay.tap();
    overlay.close();
    EXPECT_EQ(seen, (Strings{"opening", "reward", "closed"}));
}

TEST_F(AdScreenPresenterTest, ALoadedBannerStandsOnTheScreenUntilHidden) {
    auto view = AdmobBannerView::Create("b", AdmobAdSize::Banner(), AdmobAdPosition::Bottom);
    view->LoadAd();
    ctx.seconds(1.0);
    ASSERT_TRUE(nets->presenter());
    EXPECT_EQ(nets->presenter()->bannerCount(), 1u);
    view->Hide();
    // The count is read after a frame has run, which gives the presenter its chance to drop the
    // hidden banner.
    ctx.frames(1);
    EXPECT_EQ(nets->presenter()->bannerCount(), 0u);
}
