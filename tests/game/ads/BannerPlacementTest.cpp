/*
 * Drives banner requests, retries and refreshes in simulated time, and checks the strip that makes
 * room for the banner. BannerAd asks the ad manager, scripted networks answer, and the tests step
 * to just before and just after each deadline to pin down when the next request or hide happens.
 * UIBanner turns Ads::BannerHeight and the device scale into the size of the strip, usually one
 * frame after it was asked to. Both classes keep a single instance, and a second one removes
 * itself.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsRegistration.h"
#include "game/ads/BannerAd.h"
#include "game/ads/UIBanner.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

class BannerPlacement : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        registerAdsTypes();  // the delayed calls find BannerAd's operations by name
        // The scale source is static and outlives a test, so it is cleared both before and after
        // each one.
        UIBanner::SetDeviceScaleSource({});
    }
    void TearDown() override {
        UIBanner::SetDeviceScaleSource({});
        AdsFixture::TearDown();
    }

    BannerAd& makeBannerAd() { return *ctx.world().createObject("BannerAd")->addComponent<BannerAd>(); }

    /// Banner requests the manager was asked for so far.
    int bannerRequests(const AdTrace& trace) const {
        int n = 0;
        // The comparison adds 1 or 0 per line. One request to the manager counts once, however
        // many ad units it tries.
        for (const std::string& l : trace.lines)
            n += l.find(R"("op":"request","format":"Banner")") != std::string::npos;
        return n;
    }

    /// A canvas with a bottom strip (inactive) and the banner placement on it.
    UIBanner& makeStrip() {
        engine::GameObject* canvas = ctx.world().createObject("BannerCanvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
        engine::GameObject* strip = ctx.world().createObject("Banner", canvas);
        auto* rect = strip->addComponent<engine::RectTransform>();
        // Both vertical anchors lie on the bottom edge, so sizeDelta.y is the height itself.
        // Horizontally the strip spans its parent, and a sizeDelta.x of 0 keeps the full width.
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 0.0f};
        rect->sizeDelta = {0.0f, 10.0f};
        strip->setActive(false);
        // The canvas is inactive while the component is added, so UIBanner has both of its
        // references before activation starts it.
        canvas->setActive(false);
        auto* ui = canvas->addComponent<UIBanner>();
        ui->BannerCanvas = canvas;
        ui->Banner = rect;
        canvas->setActive(true);
        return *ui;
    }
};

}  // namespace

TEST_F(BannerPlacement, AFailingBannerIsRequestedAgainOneSecondAfterEachFailure) {
    AdTrace trace;
    makeAds();  // AdMob fails every banner: AdMob_1, AdMob_0, answered 4 frames after the request
    BannerAd& banner = makeBannerAd();
    ctx.seconds(2.95);
    EXPECT_EQ(bannerRequests(trace), 0) << "the first request waits 3 s";
    ctx.seconds(0.1);
    EXPECT_EQ(bannerRequests(trace), 1);
    EXPECT_TRUE(banner.IsRequiring());
    ctx.seconds(0.1);
    EXPECT_FALSE(banner.IsRequiring()) << "the failure arrived";
    // The clock is now at about 4.05 s: more than a second after the request at 3 s, but less than
    // a second after its failure a few frames later. The retry delay therefore runs from the
    // failure.
    ctx.seconds(0.9);
    EXPECT_EQ(bannerRequests(trace), 1) << "not before a second has passed since the failure";
    ctx.seconds(0.1);
    EXPECT_EQ(bannerRequests(trace), 2);
    // Each round takes one second plus the frames until the failure, slightly over a second. Ten
    // seconds thus add 9 or 10 requests to the 2 already made, giving 11 or 12.
    ctx.seconds(10.0);
    EXPECT_GE(bannerRequests(trace), 11);
    EXPECT_LE(bannerRequests(trace), 12);
    EXPECT_EQ(ctx.world().delayedCalls().count(), 1) << "never more than one pending retry";
}

TEST_F(BannerPlacement, WithShowAdOffAtStartNoBannerIsEverRequested) {
    AdTrace trace;
    useAnalyticsRemote(R"({"show_ad": "0"})");
    makeAds();
    makeBannerAd();
    ctx.seconds(5.0);
    // Allowing ads later brings no request: the decision made at the start holds for this
    // BannerAd.
    useAnalyticsRemote(R"({"show_ad": "1"})");
    ctx.seconds(5.0);
    EXPECT_EQ(bannerRequests(trace), 0);
}

TEST_F(BannerPlacement, AThirdNetworkBannerIsRefreshedEvery40Seconds) {
    AdTrace trace;
    makeAds(allNetworks);  // AdMob_1, AdMob_0, FBAd_0, FBAd_1 fail; UnityAd_0 serves
    net(Advertiser::UnityAd).reply = ScriptedNetwork::Reply::Succeed;
    BannerAd& banner = makeBannerAd();
    ctx.seconds(3.2);
    ASSERT_EQ(bannerRequests(trace), 1);
    EXPECT_EQ(net(Advertiser::UnityAd).bannerHides, 0);
    // The clock stands at 43.1 s here and at 43.3 s after the next step, which brackets the end of
    // the 40 s that began when the banner was served.
    ctx.seconds(39.9);
    EXPECT_EQ(net(Advertiser::UnityAd).bannerHides, 0);
    ctx.seconds(0.2);
    EXPECT_EQ(net(Advertiser::UnityAd).bannerHides, 1) << "hidden at the refresh";
    EXPECT_FALSE(Ads::CanShowBanner);
    EXPECT_EQ(bannerRequests(trace), 1);
    ctx.seconds(0.55);
    EXPECT_EQ(bannerRequests(trace), 2) << "asked again half a second later";
    EXPECT_TRUE(Ads::CanShowBanner);

    banner.SetCanShow(false);  // refreshes wait while not allowed
    // 45 s is longer than a refresh period, so a refresh falls due and is held back. Once allowed
    // again it comes within 1.1 s and does not wait another 40 s.
    ctx.seconds(45.0);
    EXPECT_EQ(net(Advertiser::UnityAd).bannerHides, 1);
    banner.SetCanShow(true);
    ctx.seconds(1.1);
    EXPECT_EQ(net(Advertiser::UnityAd).bannerHides, 2);
}

TEST_F(BannerPlacement, AFirstNetworkBannerIsNotRefreshedHere) {
    AdTrace trace;
    makeAds();
    net(Advertiser::AdMob).reply = ScriptedNetwork::Reply::Succeed;
    makeBannerAd();
    // 100 s would hold two refresh periods of 40 s, so a refresh wrongly applied to this network
    // would show up as a hide or a second request.
    ctx.seconds(100.0);
    EXPECT_EQ(bannerRequests(trace), 1);
    EXPECT_EQ(net(Advertiser::AdMob).bannerHides, 0);
}

TEST_F(BannerPlacement, ASecondBannerAdDestroysItself) {
    makeAds();
    BannerAd& first = makeBannerAd();
    // The newcomer must give way, and the first object must remain the registered instance.
    ctx.world().createObject("Second")->addComponent<BannerAd>();
    ctx.frames(1);
    EXPECT_EQ(ctx.world().find("Second"), nullptr);
    EXPECT_EQ(BannerAd::Instance(), &first);
}

TEST_F(BannerPlacement, StripHeightFollowsTheBannerAndTheDeviceScale) {
    UIBanner::SetDeviceScaleSource([] { return 2.0f; });
    UIBanner& ui = makeStrip();
    ctx.frames(1);  // before the first frame: the height becomes scale × 50
    EXPECT_FLOAT_EQ(Ads::BannerHeight, 100.0f);
    engine::RectTransform& strip = *ui.Banner;
    EXPECT_FLOAT_EQ(strip.sizeDelta.y, 10.0f) << "an inactive strip is not resized";

    ui.Show();  // a banner loaded: the second network resets the size
    // The result is 50 × 2 for the banner plus 5 × 2, so 110; the 35 passed in does not show in
    // it. The strip's centre lies at half its height, 55.
    ui.ResetSize(35);
    EXPECT_FLOAT_EQ(strip.sizeDelta.y, 10.0f) << "resized one frame later";
    ctx.frames(1);
    EXPECT_FLOAT_EQ(strip.size().y, 110.0f);
    EXPECT_FLOAT_EQ(strip.anchoredPosition().y, 55.0f);
    EXPECT_FLOAT_EQ(strip.anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(strip.sizeDelta.x, 0.0f) << "the width stays";

    // The first network reports its banner's height in pixels.
    UIBanner::SetDeviceScaleSource([] { return 3.0f; });
    // 168 is above the minimum of 50 × 3 = 150 and is used unchanged: 168 + 5 × 3 = 183, with the
    // centre at 91.5.
    Ads::BannerHeight = 168.0f;
    ui.ResetSize();
    ctx.frames(1);
    EXPECT_FLOAT_EQ(strip.size().y, 183.0f);
    EXPECT_FLOAT_EQ(strip.anchoredPosition().y, 91.5f);

    ui.Hide();
    // A resize now would give 150 + 15 = 165, so the unchanged 183 proves that the hidden strip
    // was skipped.
    Ads::BannerHeight = 50.0f;
    ui.ResetSize();
    ctx.frames(1);
    EXPECT_FLOAT_EQ(strip.size().y, 183.0f) << "nothing is resized while the strip is hidden";
}

TEST_F(BannerPlacement, OnIosTheStripCoversTheHomeIndicator) {
    useDevice("ios", "US");
    const int inset = device->safeArea().y;
    // With an inset of 0 the last check would pass even if the inset were ignored.
    ASSERT_GT(inset, 0);
    UIBanner& ui = makeStrip();
    ui.Show();
    ui.UpdateSize();
    EXPECT_FLOAT_EQ(ui.Banner->size().y, 5.0f + 50.0f + static_cast<float>(inset));
}

TEST_F(BannerPlacement, DeviceScaleFallsBackToOne) {
    EXPECT_FLOAT_EQ(UIBanner::GetDeviceScale(), 1.0f) << "no SDK answer";
    // A scale this close to zero is replaced by 1, while the negative one below is returned as it
    // is. A source that throws also gives 1, and its message is logged.
    UIBanner::SetDeviceScaleSource([] { return 0.00001f; });
    EXPECT_FLOAT_EQ(UIBanner::GetDeviceScale(), 1.0f);
    UIBanner::SetDeviceScaleSource([] { return -2.5f; });
    EXPECT_FLOAT_EQ(UIBanner::GetDeviceScale(), -2.5f);
    UIBanner::SetDeviceScaleSource([]() -> float { throw std::runtime_error("no display metrics"); });
    EXPECT_FLOAT_EQ(UIBanner::GetDeviceScale(), 1.0f);
    EXPECT_TRUE(log.contains("no display metrics"));
}

TEST_F(BannerPlacement, ASecondStripDestroysItsOwnCanvas) {
    UIBanner& first = makeStrip();
    engine::GameObject* canvas2 = ctx.world().createObject("Canvas2");
    canvas2->setActive(false);
    auto* second = canvas2->addComponent<UIBanner>();
    // The canvas must be set before activation, because the second strip destroys the canvas it
    // was given.
    second->BannerCanvas = canvas2;
    canvas2->setActive(true);
    ctx.frames(1);
    EXPECT_EQ(ctx.world().find("Canvas2"), nullptr);
    EXPECT_EQ(UIBanner::Instance(), &first);
}

// The interface keeps above the banner while one shows: the strip is reserved when a banner is
// shown (its height as the strip's: the banner, at least 50 × scale, and 5 × scale) and given
// back while the third network's refresh hides it.
TEST_F(BannerPlacement, AShownBannerReservesItsStripAtTheBottomOfTheInterface) {
    engine::UiSystem ui(ctx.world());
    ui.setScreenSize({540, 960});
    UIBanner::SetDeviceScaleSource([] { return 1.5f; });
    makeAds(allNetworks);
    net(Advertiser::UnityAd).reply = ScriptedNetwork::Reply::Succeed;
    makeBannerAd();
    ctx.seconds(2.9);
    EXPECT_EQ(ui.bottomReserve(), 0.0f) << "no banner yet";
    ctx.seconds(0.3);
    EXPECT_FLOAT_EQ(ui.bottomReserve(), 1.5f * 5.0f + 1.5f * 50.0f);
    EXPECT_FLOAT_EQ(ui.safeArea().min.y, 1.5f * 55.0f);
    // At 43.2 s the banner has been hidden by the refresh but not yet requested again, which
    // happens half a second later. The reserve must be 0 in this gap.
    ctx.seconds(40.0);  // the refresh hides it
    EXPECT_EQ(ui.bottomReserve(), 0.0f);
    ctx.seconds(0.6);  // shown again
    EXPECT_FLOAT_EQ(ui.bottomReserve(), 1.5f * 55.0f);
}
