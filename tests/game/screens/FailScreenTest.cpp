// The fail screen in the real main scene over the real ad manager, with a test network that
// serves revive videos and interstitials as each test says: the countdown and its end, the
// revive, the decline, failed videos, the decline button's timing, the face-only form and a
// screen removed while its countdown runs. Controls are tapped through the pointer path by their
// stable names (FailScreen/BtnVideo, FailScreen/BtnNoThank).

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/FailScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/UIManager.h"
#include "game/screens/VideoButton.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/game/gameplay/ControllerWorld.h"
#include "tests/game/screens/ReviveVideoNetwork.h"

namespace {

// A test calls start() to choose the level and the ad conditions, then open() to lose the run and
// show the screen. The counting helpers look just at what was recorded after the mark that open()
// sets. Setting up is not done in SetUp because the tests need different levels, and some go
// through several worlds in one body.
class FailScreenTest : public ::testing::Test {
protected:
    /// The profile's level: interstitials are allowed from level 3 on.
    void start(int level, bool interstitialAllowed = true) {
        services::AnalyticsServiceOptions options;
        // No delay for the remote values, so the tests need not wait for them.
        options.remoteDelaySeconds = 0.0;
        analyticsService.emplace(options);
        // The service is registered by raw pointer, so it must exist before the world is built and
        // stay until the world is gone.
        services::AnalyticsService::setInstance(&*analyticsService);
        w.emplace(level);
        savedFactories = Ads::AdapterFactories();
        Ads::AdapterFactories() = {[this] {
            network = std::make_shared<ReviveVideoNetwork>();
            return network;
        }};
        ui = &w->host().addInterface();
        // Creates the wrapper only when the world has not brought one already.
        if (!GAWrapper::Instance()) w->world().createObject("GAWrapper")->addComponent<GAWrapper>();
        // The shipped manager has no rewarded placement; this one serves revive videos.
        engine::GameObject* o = w->world().createObject("Ads");
        // Inactive until the placements are set, so that the manager starts up with the revive
        // placement already in its list.
        o->setActive(false);
        ads = o->addComponent<Ads>();
        ads->rewardedVideoPlacements = {AdPlacement::Revive};
        o->setActive(true);
        ASSERT_TRUE(network);
        w->frames(1);
        // The interval since the last interstitial is long past (or, to forbid them, just begun).
        ads->LastInterstitialTime = interstitialAllowed ? -1000.0 : 1e12;
    }
    void TearDown() override {
        // The order matters: the world goes while the analytics service it uses is still there,
        // then the pointer to the service is cleared, and the service itself goes last. Tests with
        // a loop call this themselves, and a further call at the end of the test does no harm,
        // since resetting an empty optional does nothing and the saved list is still held.
        w.reset();
        Ads::AdapterFactories() = savedFactories;
        services::AnalyticsService::setInstance(nullptr);
        analyticsService.reset();
    }

    /// The run is lost and the fail screen opens; the game time of the opening.
    double open() {
        w->play().EnterResultState(false);
        UIManager::Instance()->ShowFailUI();
        // The mark is set after the screen was asked for, so its own opening record lies just
        // before the mark and the counts start at zero.
        from = w->recordCount();
        // Taken before the first frame, since the countdown is measured from the opening.
        double t0 = w->world().time().gameTime();
        w->frames(1);  // its first frame
        return t0;
    }
    // Valid only while the fail screen exists; after a restart or a revive the tests check
    // Instance() itself.
    FailScreen& screen() { return *FailScreen::Instance(); }
    engine::GameObject& decline() { return *screen().BtnNoThank.get(); }
    std::string digit() { return screen().CountdownText->text; }
    float fill() { return screen().CountdownProgress->fillAmount(); }
    void tap(const std::string& path) { w->tap(*ui, path); }
    /// Level loads (restarts) since the opening.
    size_t restarts() { return w->records("level", "", from).size(); }
    // The closing quote is part of the pattern, so a longer message with the same beginning is not
    // counted.
    size_t logged(const std::string& text) { return w->records("log", "\"text\":\"" + text + "\"", from).size(); }
    size_t analytics(const std::string& fragment) { return w->records("analytics", fragment, from).size(); }
    // Counts what the manager asked of the network, whether or not an interstitial was then shown.
    size_t interstitialRequests() { return w->records("ad", R"("op":"request","format":"Interstitial")", from).size(); }

    std::optional<services::AnalyticsService> analyticsService;
    std::vector<Ads::AdapterFactory> savedFactories;
    std::shared_ptr<ReviveVideoNetwork> network;
    std::optional<ControllerWorld> w;
    engine::UiSystem* ui = nullptr;
    Ads* ads = nullptr;
    // Index of the first record that the counting helpers look at.
    size_t from = 0;
};

}  // namespace

TEST_F(FailScreenTest, TheCountdownReadsFiveToZeroAndItsEndRestartsOnceAfterAnInterstitial) {
    start(3);
    double t0 = open();
    EXPECT_EQ(digit(), "5");
    EXPECT_NEAR(fill(), 1.0f, 0.02f);
    // Each second the digit steps down and the ring loses a fifth.
    for (int second = 1; second <= 4; ++second) {
        // The step is worked out from the opening time and not from the previous check, so frame
        // rounding does not add up. The 0.02 s puts the check just after the change: at 2.02 s the
        // digit is 3 and the ring is near 3 / 5 = 0.6.
        w->seconds(t0 + second + 0.02 - w->world().time().gameTime());
        EXPECT_EQ(digit(), std::to_string(5 - second)) << "after " << second << " s";
        EXPECT_NEAR(fill(), (5 - second) / 5.0f, 0.03f) << "after " << second << " s";
    }
    // 4.95 s is just before the end, where nothing may have happened yet; the 0.1 s that follows
    // crosses the 5 s mark.
    w->seconds(t0 + 4.95 - w->world().time().gameTime());
    EXPECT_EQ(logged("Play ads"), 0u);
    EXPECT_EQ(restarts(), 0u);

    w->seconds(0.1);
    EXPECT_EQ(digit(), "0");
    auto played = w->records("log", "\"text\":\"Play ads\"", from);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NEAR(played[0].t - t0, 5.0, 0.02) << "the countdown ends 5 s after opening";
    EXPECT_EQ(restarts(), 0u) << "with an interstitial the level restarts from its result";
    w->frames(2);
    ASSERT_TRUE(network->interstitial) << "the interstitial is on the screen";
    // The restart waits for this result, so the level count changes after the interstitial is
    // closed and not when the countdown ends.
    network->closeInterstitial();
    w->frames(2);
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(analytics(R"("ReplayPage2","replay","3")"), 1u);
    EXPECT_EQ(w->play().gameState, GameState::Gaming);
    EXPECT_EQ(FailScreen::Instance(), nullptr) << "entering Gaming removed it";
    // Longer than a whole countdown, so a second restart from a timer left running would be seen.
    w->seconds(6.0);
    EXPECT_EQ(restarts(), 1u) << "exactly once";
    EXPECT_EQ(logged("Play ads"), 1u);
}

// Three ways to have no interstitial: the level is too low, the last one was too recent, or the
// network has none to give. The first two never reach the attempt, so "Play ads" is not logged;
// the third logs it once and then restarts.
TEST_F(FailScreenTest, TheCountdownsEndRestartsAtOnceWhenNoInterstitialMayOrCanPlay) {
    struct Case {
        const char* what;
        int level;
        bool allowed;
        bool fills;
        size_t playAds;
    };
    for (const Case& c :
         {Case{"below the first interstitial level", 2, true, true, 0}, Case{"within the interval", 4, false, true, 0},
          Case{"no interstitial to show", 4, true, false, 1}}) {
        SCOPED_TRACE(c.what);
        start(c.level, c.allowed);
        // Set after start(), because that is where the network is created.
        network->interstitialFills = c.fills;
        double t0 = open();
        w->seconds(5.3);
        auto levels = w->records("level", "", from);
        ASSERT_EQ(levels.size(), 1u);
        // An attempt that fails needs some time to report back, so that row gets 0.2 s of
        // tolerance instead of 0.02 s.
        EXPECT_NEAR(levels[0].t - t0, 5.0, c.fills ? 0.02 : 0.2);
        EXPECT_EQ(logged("Play ads"), c.playAds);
        EXPECT_EQ(analytics("ReplayPage2"), 0u) << "no interstitial was played";
        EXPECT_EQ(w->play().Score(), 0);
        // Ends this row's world so that the next row starts from a new one.
        TearDown();
    }
}

TEST_F(FailScreenTest, AReviveAtFourPointNineSecondsStopsTheCountdownAndRevivesTheSameRun) {
    start(3);
    // Must be set before the screen opens, because a ready video is what holds the decline button
    // back.
    network->ready = true;
    double t0 = open();
    EXPECT_FALSE(decline().activeSelf()) << "a video is ready: the decline button waits";
    ASSERT_TRUE(screen().VideoButton->IsEnable());
    // 0.1 s before the countdown would end, so a choice that failed to stop it would restart the
    // level during the video.
    w->seconds(t0 + 4.9 - w->world().time().gameTime());
    // Remembered to show later that the revive goes on in the same level.
    int levelIndex = w->lastLevelIndex();
    tap("FailScreen/BtnVideo");
    EXPECT_TRUE(screen().Chosen());
    w->frames(2);
    ASSERT_TRUE(network->playing) << "the revive video is on the screen";
    EXPECT_EQ(analytics(R"("Continue_get","video","3")"), 1u);
    // Takes the clock to about 7.9 s after the opening. The result state must hold all this time,
    // because the video has not reported yet.
    w->seconds(3.0);  // past the countdown's end while the video plays
    EXPECT_EQ(logged("Play ads"), 0u);
    EXPECT_EQ(restarts(), 0u);
    EXPECT_EQ(w->play().gameState, GameState::Result);

    network->close(true);
    w->frames(2);
    EXPECT_EQ(w->play().gameState, GameState::Gaming) << "GamePlay::Revive";
    EXPECT_EQ(restarts(), 0u) << "the same run goes on: no level load";
    EXPECT_EQ(w->lastLevelIndex(), levelIndex);
    EXPECT_EQ(analytics("revival_get"), 1u);
    EXPECT_EQ(analytics(R"("life")"), 1u);
    EXPECT_EQ(FailScreen::Instance(), nullptr);
    // Another full countdown's length, to show that the revive did not leave the timer waiting.
    w->seconds(5.0);
    EXPECT_EQ(restarts(), 0u);
}

TEST_F(FailScreenTest, AFailedOrEarlyClosedVideoRestartsWithoutAnInterstitial) {
    // The two ways to get no reward, a video that cannot be shown and one closed before its end,
    // must lead to the same restart.
    for (bool fills : {false, true}) {
        SCOPED_TRACE(fills ? "closed early" : "no video to show");
        start(3);
        network->ready = true;
        open();
        // Changed after the opening: the button was enabled by a ready video, and the failure
        // comes only when the video is asked for.
        network->videoFills = fills;
        tap("FailScreen/BtnVideo");
        w->frames(3);
        if (fills) {
            ASSERT_TRUE(network->playing);
            network->close(false);
            w->frames(2);
        }
        EXPECT_EQ(restarts(), 1u);
        EXPECT_EQ(w->play().gameState, GameState::Gaming);
        EXPECT_EQ(logged("Play ads"), 0u);
        // Level 3 with the interval long past would allow an interstitial, so its absence comes
        // from the video choice and not from the ad limits.
        EXPECT_EQ(interstitialRequests(), 0u);
        EXPECT_EQ(analytics("revival_get"), 0u);
        w->seconds(6.0);
        EXPECT_EQ(restarts(), 1u) << "the countdown was stopped by the choice";
        TearDown();
    }
}

TEST_F(FailScreenTest, DecliningRestartsAfterAnInterstitialAndASecondTapChangesNothing) {
    start(3);
    // The network has no video ready by default, which is why the decline button is there from the
    // start.
    open();
    ASSERT_TRUE(decline().activeSelf()) << "no video is ready: the decline button from the first frame";
    EXPECT_FALSE(screen().VideoButton->IsEnable());
    tap("FailScreen/BtnNoThank");
    EXPECT_EQ(analytics(R"("Continue_get","no","3")"), 1u);
    EXPECT_EQ(logged("Play ads"), 1u);
    // Both taps come while the first choice is still waiting for its interstitial. Neither may log
    // a choice, ask for a video or start a second restart.
    tap("FailScreen/BtnNoThank");
    tap("FailScreen/BtnVideo");
    EXPECT_EQ(analytics("Continue_get"), 1u) << "one choice per screen";
    EXPECT_EQ(network->videosAsked, 0);
    w->frames(2);
    network->closeInterstitial();
    w->frames(2);
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(analytics("ReplayPage2"), 1u);
    EXPECT_EQ(interstitialRequests(), 1u);
}

TEST_F(FailScreenTest, TheDeclineButtonComesAtTheLatestTwoSecondsAfterOpening) {
    start(3);
    network->ready = true;
    double t0 = open();
    EXPECT_FALSE(decline().activeSelf());
    // The checks at 1.95 s and 2.05 s enclose the 2 s limit, with a video ready the whole time.
    w->seconds(t0 + 1.95 - w->world().time().gameTime());
    EXPECT_FALSE(decline().activeSelf());
    w->seconds(0.1);
    EXPECT_TRUE(decline().activeSelf());
    EXPECT_EQ(restarts(), 0u);
}

TEST_F(FailScreenTest, WithoutReviveOnlyTheFaceShowsAndNothingRestarts) {
    start(3);
    w->play().EnterResultState(false);
    UIManager::Instance()->ShowFailUI();
    ASSERT_NE(FailScreen::Instance(), nullptr);
    // Set between the creation of the screen and its first frame, when the screen chooses its
    // form. That is why this test does not use open(), which runs that frame itself.
    screen().CanRevive = false;
    from = w->recordCount();
    w->frames(1);
    const std::vector<std::string>& faces = screen().EmojiSprites;
    ASSERT_GE(faces.size(), 4u);
    // Any face from the list will do, so the check is for membership and not for a particular
    // sprite.
    EXPECT_NE(std::find(faces.begin(), faces.end(), screen().Emoji->sprite()), faces.end());
    EXPECT_FALSE(decline().activeSelf());
    EXPECT_FALSE(screen().VideoButton->gameObject().activeSelf());
    EXPECT_FALSE(screen().CountdownText->gameObject().activeSelf());
    EXPECT_FALSE(screen().CountdownProgress->gameObject().activeSelf());
    EXPECT_TRUE(screen().Emoji->gameObject().activeInHierarchy());
    // Well past the 5 s at which a running countdown would have restarted the level.
    w->seconds(8.0);
    EXPECT_EQ(restarts(), 0u);
    EXPECT_EQ(logged("Play ads"), 0u);
    EXPECT_NE(FailScreen::Instance(), nullptr);
}

TEST_F(FailScreenTest, AScreenRemovedWhileItsCountdownRunsTakesTheCountdownWithIt) {
    start(3);
    open();
    w->seconds(2.0);
    // Restarting enters the Gaming state, which removes the screen about 3 s before its countdown
    // would end.
    w->play().Restart();  // Gaming by another path
    w->frames(1);
    ASSERT_EQ(FailScreen::Instance(), nullptr);
    EXPECT_EQ(restarts(), 1u);
    // Passes the moment at which the removed countdown would have ended and caused a second
    // restart.
    w->seconds(6.0);
    EXPECT_EQ(restarts(), 1u) << "the countdown went with the screen";
    EXPECT_EQ(logged("Play ads"), 0u);
}

TEST_F(FailScreenTest, AVideoResultAfterTheScreenWasRemovedRevivesNothing) {
    start(3);
    network->ready = true;
    open();
    tap("FailScreen/BtnVideo");
    w->frames(2);
    ASSERT_TRUE(network->playing);
    // The network still holds the video's task, so its result will arrive after the screen that
    // asked for it has gone.
    w->play().Restart();  // the game moved on while the video played
    w->frames(1);
    ASSERT_EQ(FailScreen::Instance(), nullptr);
    // Counted after the restart, so the state changes of the restart itself are not mistaken for a
    // revive.
    size_t states = w->records("state", "", from).size();
    network->close(true);
    w->frames(2);
    EXPECT_EQ(w->records("state", "", from).size(), states) << "no Revive on the level played now";
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(analytics("revival_get"), 0u);
    EXPECT_EQ(logged("FailScreen: the revive video ended after the screen was closed; the game has moved on"), 1u);
}

TEST_F(FailScreenTest, TheScreenManagerKeepsOneFailScreenAndHidesTheRunScreen) {
    start(1);
    open();
    // A second request while the screen is open must leave one pop-up and no second opening
    // record.
    UIManager::Instance()->ShowFailUI();
    EXPECT_EQ(UIManager::Instance()->Popup->transform().children().size(), 1u);
    EXPECT_FALSE(UIManager::Instance()->GameScreen->gameObject().activeSelf());
    // Starts one record earlier than the other counts, to take in the opening record written just
    // before open() set the mark.
    EXPECT_EQ(w->records("screen", R"("name":"FailScreen","op":"open")", from - 1).size(), 1u);
}

TEST_F(FailScreenTest, TheControllersOwnFailureRestartsByItselfWithoutTheFailScreen) {
    start(3);
    // Set by hand, because open() is not used here.
    from = w->recordCount();
    // The controller's own failure shows no fail screen, so the single restart within these 5 s
    // comes without any choice by the player.
    w->play().GameFail();
    w->seconds(5.0);
    EXPECT_TRUE(w->records("screen", R"("name":"FailScreen")", from).empty());
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(w->play().gameState, GameState::Gaming);
}
