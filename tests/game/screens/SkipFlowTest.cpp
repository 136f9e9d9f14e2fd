// The run screen's skip button in the real main scene with the real ad manager: the button shows
// once a rewarded video for skipping is ready, a tap on it through the pointer path shows the
// video, and a video watched to the end wins the level in the skipping form of the success
// sequence. A video closed early skips nothing. The network is a test adapter that keeps the
// video "on screen" until the test closes it.

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/screens/GameScreen.h"
#include "game/screens/SkipButton.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "tests/game/gameplay/ControllerWorld.h"

namespace {

/// A network with one rewarded video for skipping: ready when the test says so; a show keeps
/// the task (the video plays) until close() reports how it ended.
class SkipVideoNetwork : public AdBase {
public:
    ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
    void InitSdkParams() override {}
    engine::Routine Init() override { co_return; }
    bool IsRewardedVideoReady(AdPlacement placement) override {
        askedPlacements.push_back(placement);
        return ready;
    }
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int) override {
        showFrames.push_back(engine::World::current().time().frameCount());
        ready = false;  // the video is used up
        playing = std::move(task);
        return true;
    }
    /// The viewer closes the video, after its end (`watched`) or before.
    void close(bool watched) {
        ASSERT_TRUE(playing);
        playing->OnAdCompletedSuccess(watched, ::Advertiser::AdMob);
        playing.reset();
    }

    bool ready = false;
    std::shared_ptr<AdTask> playing;
    std::vector<std::int64_t> showFrames;
    std::vector<AdPlacement> askedPlacements;
};

class SkipFlow : public ::testing::Test {
protected:
    void SetUp() override {
        w.emplace(startLevel());
        savedFactories = Ads::AdapterFactories();
        Ads::AdapterFactories() = {[this] {
            network = std::make_shared<SkipVideoNetwork>();
            return network;
        }};
        ui = &w->host().addInterface();  // it takes the fixture's input's presses
        // The shipped manager has no rewarded placement; this one serves the skip videos.
        engine::GameObject* o = w->world().createObject("Ads");
        o->setActive(false);
        ads = o->addComponent<Ads>();
        ads->rewardedVideoPlacements = {AdPlacement::SkipReward};
        o->setActive(true);
        ASSERT_TRUE(network);
    }
    void TearDown() override {
        w.reset();
        Ads::AdapterFactories() = savedFactories;
    }

    engine::GameObject& button() {
        return *UIManager::Instance()->GameScreen->gameObject().getComponent<SkipButton>()->Button.get();
    }

    /// A finger taps the control at `path` as a player would.
    void tap(const std::string& path) { w->tap(*ui, path); }

    /// Runs frames until the button shows (at most `limit` seconds); the game time it took.
    double secondsUntilShown(double limit) {
        double t0 = w->world().time().gameTime();
        while (!button().activeSelf() && w->world().time().gameTime() - t0 < limit)
            w->frames(1);
        return w->world().time().gameTime() - t0;
    }

    /// The profile's level; the button may show from level 3 on.
    virtual int startLevel() const { return 3; }

    std::vector<Ads::AdapterFactory> savedFactories;
    std::shared_ptr<SkipVideoNetwork> network;
    std::optional<ControllerWorld> w;
    engine::UiSystem* ui = nullptr;
    Ads* ads = nullptr;
};

class SkipFlowOnLevelTwo : public SkipFlow {
protected:
    int startLevel() const override { return 2; }
};

}  // namespace

TEST_F(SkipFlow, AWatchedVideoWinsTheLevelInTheSkippingForm) {
    GamePlay& play = w->play();
    w->seconds(2.5);
    EXPECT_FALSE(button().activeSelf()) << "no video is ready yet";
    network->ready = true;
    EXPECT_LE(secondsUntilShown(1.0), 0.55) << "the poll runs every half second";
    ASSERT_TRUE(button().activeSelf());
    EXPECT_EQ(network->askedPlacements.back(), AdPlacement::SkipReward);

    size_t from = w->recordCount();
    tap("GameScreen/BtnSkip");
    EXPECT_FALSE(button().activeSelf()) << "hidden by the press";
    w->frames(1);  // the task asks its first entry a frame after the request
    ASSERT_EQ(network->showFrames.size(), 1u);
    ASSERT_TRUE(network->playing) << "the video is on the screen";
    EXPECT_EQ(play.gameState, GameState::Gaming);

    w->seconds(1.0);  // the player watches the video to its end
    EXPECT_EQ(play.gameState, GameState::Gaming);
    std::int64_t handOver = w->world().time().frameCount();
    network->close(true);
    EXPECT_EQ(play.gameState, GameState::Gaming) << "never during the hand-over";
    w->frames(1);
    // The callback came one frame after the hand-over: the run is won as a skip.
    EXPECT_EQ(w->world().time().frameCount(), handOver + 1);
    EXPECT_EQ(play.gameState, GameState::Result);
    EXPECT_TRUE(play.IsSkipping);
    EXPECT_EQ(ads->LastRewardVideoLevel, 3);
    auto requests = w->records("ad", R"("op":"request")", from);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].line.find(R"("format":"RewardedVideo","placement":"SkipReward","order":"AdMob_0")"),
              std::string::npos)
        << requests[0].line;
    auto delivered = w->records("ad", R"("op":"result")", from);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].frame, handOver + 1);
    EXPECT_NE(delivered[0].line.find(R"("ok":true,"rewarded":true)"), std::string::npos) << delivered[0].line;
    auto results = w->records("state", "Result", from);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].frame, handOver + 1);
    double t0 = results[0].t;

    // Skipping: no 0.2 s and 1.0 s waits, the success screen half a second after the win.
    w->seconds(0.55);
    auto complete = w->records("sound", "level_complete", from);
    auto win = w->records("sound", R"("clip":"Win")", from);
    ASSERT_EQ(complete.size(), 1u);
    ASSERT_EQ(win.size(), 1u);
    EXPECT_NEAR(complete[0].t - t0, 0.5, 0.02);
    EXPECT_NEAR(win[0].t - t0, 0.5, 0.02);
    EXPECT_NE(SuccScreen::Instance(), nullptr);
    EXPECT_EQ(GGame::Game::User().LevelNum(), 4);
    EXPECT_EQ(play.CurrentLevel, 3) << "the sequence still names the level just skipped";
    EXPECT_EQ(w->records("log", "Pass Level :3", from).size(), 1u);
    EXPECT_TRUE(w->records("ad", R"("op":"request","format":"Interstitial")", from).empty())
        << "no interstitial when skipping";

    w->seconds(2.05);
    auto levels = w->records("level", "", from);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NE(levels[0].line.find(R"("number":4,"index":3)"), std::string::npos);
    EXPECT_NEAR(levels[0].t - t0, 2.5, 0.03);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    EXPECT_FALSE(play.IsSkipping) << "cleared by the reset";
}

TEST_F(SkipFlow, AVideoClosedEarlySkipsNothingAndTheButtonWaitsTwoSeconds) {
    GamePlay& play = w->play();
    network->ready = true;
    w->seconds(2.5);
    ASSERT_TRUE(button().activeSelf());
    size_t from = w->recordCount();
    double pressedAt = w->world().time().gameTime();
    tap("GameScreen/BtnSkip");
    w->frames(1);
    ASSERT_TRUE(network->playing);
    network->ready = true;  // the next video loads at once
    w->seconds(0.3);
    network->close(false);
    w->frames(3);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    EXPECT_FALSE(play.IsSkipping);
    EXPECT_EQ(ads->LastRewardVideoLevel, 0);
    EXPECT_EQ(GGame::Game::User().LevelNum(), 3);
    EXPECT_TRUE(w->records("state", "Result", from).empty());
    auto delivered = w->records("ad", R"("op":"result")", from);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_NE(delivered[0].line.find(R"("ok":true,"rewarded":false)"), std::string::npos) << delivered[0].line;
    EXPECT_TRUE(w->records("level", "", from).empty()) << "the run goes on as it was";
    // Hidden for two seconds of game time after the press although a video is ready again.
    double shownAfter = (w->world().time().gameTime() - pressedAt) + secondsUntilShown(3.0);
    EXPECT_GT(shownAfter, 2.0);
    EXPECT_LT(shownAfter, 2.6);
    EXPECT_TRUE(button().activeSelf());
}

TEST_F(SkipFlowOnLevelTwo, TheButtonStaysHiddenThoughAVideoIsReady) {
    network->ready = true;
    button().setActive(true);  // whatever the scene showed, the next poll hides it
    w->seconds(3.0);
    EXPECT_FALSE(button().activeSelf());
    EXPECT_TRUE(network->askedPlacements.empty()) << "readiness is asked only from level 3 on";
}
