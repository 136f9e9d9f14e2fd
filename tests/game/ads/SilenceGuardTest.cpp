// The silence guard of an ad request over three scripted networks that keep the task they are
// asked with (as real adapters keep it in a field) and answer through it when the test says so.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/ads/AdsFixture.h"

namespace {

class SilenceGuard : public AdsFixture {
public:
    /// An interstitial request over AdMob, FBAd and UnityAd, every one silent until told.
    std::shared_ptr<AdTask> request(Result& r) {
        for (Advertiser ad : {Advertiser::AdMob, Advertiser::FBAd, Advertiser::UnityAd}) {
            ScriptedNetwork& n = net(ad);
            n.reply = ScriptedNetwork::Reply::Silent;
            n.held.reset();
            n.forgotten.reset();
            n.calls.clear();
        }
        auto list = std::make_shared<std::vector<AdShow>>();
        for (Advertiser ad : {Advertiser::AdMob, Advertiser::FBAd, Advertiser::UnityAd})
            list->push_back(AdShow{nets.at(ad), 0});
        auto task = std::make_shared<AdTask>(AdType::Interstitial, list, recorder(r));
        task->ReqNextAd();
        ctx.frames(1);  // AdMob is asked
        return task;
    }
    std::vector<std::size_t> asked() {
        return {net(Advertiser::AdMob).calls.size(), net(Advertiser::FBAd).calls.size(),
                net(Advertiser::UnityAd).calls.size()};
    }
};

}  // namespace

TEST_F(SilenceGuard, LateAnswersAndAnAdThatNeverClosesEndTheRequestOnceWithOneAd) {
    makeAds(allNetworks);
    using Script = std::function<void(Result&)>;
    ScriptedNetwork& admob = net(Advertiser::AdMob);
    ScriptedNetwork& fb = net(Advertiser::FBAd);
    struct Case {
        const char* name;
        Script script;
        bool succ;
        Advertiser ad;
        std::vector<std::size_t> asked;  // AdMob, FBAd, UnityAd
    };
    const std::vector<Case> cases = {
        {"late failure: the walk is not moved a second time",
         [&](Result&) {
             ctx.seconds(30.1);  // AdMob's turn ends; FBAd is asked
             admob.answer(ScriptedNetwork::Reply::Fail);
             ctx.frames(3);
             fb.answer(ScriptedNetwork::Reply::Succeed);
             ctx.frames(2);
         },
         true,
         Advertiser::FBAd,
         {1, 1, 0}},
        {"late success: the request does not end early",
         [&](Result& r) {
             ctx.seconds(30.1);
             admob.answer(ScriptedNetwork::Reply::Succeed);
             ctx.frames(3);
             EXPECT_EQ(r.count, 0) << "FBAd's turn is still open";
             fb.answer(ScriptedNetwork::Reply::Succeed);
             ctx.frames(2);
         },
         true,
         Advertiser::FBAd,
         {1, 1, 0}},
        {"opened and never closed: failed 30 s after the ad left the screen, no second ad",
         [&](Result& r) {
             admob.open();
             ctx.world().setAppPaused(true);  // the full-screen ad covers the app
             ctx.seconds(60.0);
             EXPECT_EQ(r.count, 0) << "an ad on the screen is left alone";
             ctx.world().setAppPaused(false);  // back: the ad is gone, its close never came
             ctx.seconds(29.5);
             EXPECT_EQ(r.count, 0);
             ctx.seconds(1.0);
             ctx.frames(1);
         },
         false,
         Advertiser::AdMob,
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        std::shared_ptr<AdTask> task = request(r);
        c.script(r);
        ctx.seconds(35.0);  // nothing else arrives later
        EXPECT_EQ(r.count, 1);
        EXPECT_EQ(r.succ, c.succ);
        EXPECT_EQ(r.ad, c.ad);
        EXPECT_EQ(asked(), c.asked);
        EXPECT_EQ(admob.forgotten, task) << "the silent network was told to forget the task";
        EXPECT_EQ(admob.held, nullptr);
    }
}

TEST_F(SilenceGuard, ItsLinesGoThroughTheAdvertisingLog) {
    makeAds(allNetworks);
    Result r;
    request(r);
    ctx.seconds(30.1);
    EXPECT_TRUE(
        log.contains("[ads]AdMob reported nothing for 30 s on an Interstitial request; asking the next network"));
    net(Advertiser::FBAd).open();
    ctx.seconds(30.1);
    EXPECT_TRUE(
        log.contains("[ads]FBAd reported nothing for 30 s after its ad left the screen on an Interstitial request; the "
                     "request failed"));

    Logger::Enable = false;
    log.clear();
    Result quiet;
    request(quiet);
    ctx.seconds(31.0);
    EXPECT_EQ(net(Advertiser::FBAd).calls.size(), 1u) << "the guard still works";
    EXPECT_FALSE(log.contains("reported nothing"));
}
