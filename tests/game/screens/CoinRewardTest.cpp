// The coin reward in the real main scene: the scene on top, the offer, the shares of a flight and
// its timing, the counter that follows the balance, a flight cut short by the scene's closing, and
// the take-by-video path through the real ad manager with a test network that keeps the video "on
// screen" until the test closes it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/profile/User.h"
#include "game/screens/CoinFly.h"
#include "game/screens/CoinReward.h"
#include "game/screens/CoinUI.h"
#include "game/screens/SuccScreen.h"
#include "game/screens/UIManager.h"
#include "tests/game/gameplay/ControllerWorld.h"
#include "tests/game/screens/ReadyVideoNetwork.h"
#include "tests/support/LogCapture.h"

namespace {

// One simulated frame in seconds. The timing tolerances below are built from it, because a moment
// that falls between two frames is seen up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

// The shares add up to the amount, and the last coin takes what the division leaves over. 35 over
// 10 gives nine coins 35 / 10 = 3 each, 27 together, so the last carries 8. When there are fewer
// units than coins, some coins carry 0 but the last still gets 1, as in 5 over 10 and 1 over 3. A
// zero or negative amount, or no coins at all, gives an empty list.
TEST(CoinFlyShares, EachCoinCarriesItsShareAndTheLastOneTheRest) {
    struct Case {
        int amount;
        int coins;
        std::vector<int> shares;
    };
    for (const Case& c : {
             Case{300, 10, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
             Case{35, 10, {3, 3, 3, 3, 3, 3, 3, 3, 3, 8}},
             Case{5, 10, {1, 1, 1, 1, 0, 0, 0, 0, 0, 1}},
             Case{900, 10, {90, 90, 90, 90, 90, 90, 90, 90, 90, 90}},
             Case{1, 3, {0, 0, 1}},
             Case{7, 1, {7}},
             Case{0, 10, {}},
             Case{-40, 10, {}},
             Case{50, 0, {}},
         }) {
        // A non-fatal check, so one wrong row does not hide the rows after it; the message names
        // the row by its inputs.
        EXPECT_EQ(CoinFly::Shares(c.amount, c.coins), c.shares) << c.amount << " over " << c.coins;
    }
}

// Each test gets a fresh main scene at level 1 with an ad manager whose one network is the test
// network. A test opens the reward, chooses by a tap or by calling the handler, moves time on by
// frames or seconds, and then reads the balance, the scene list and the recorded events.
class CoinRewardFlow : public ::testing::Test {
protected:
    void SetUp() override {
        w.emplace(1);
        // The factory list is shared by reference across tests. It is copied here and put back in
        // TearDown, because the factory installed next captures this fixture and must not outlive
        // it.
        savedFactories = Ads::AdapterFactories();
        // The factory has to be in the list before the ad manager is activated. It keeps its own
        // pointer to the network it makes, which is how a test later ends the video that the
        // manager started.
        Ads::AdapterFactories() = {[this] {
            network = std::make_shared<ReadyVideoNetwork>();
            return network;
        }};
        ui = &w->host().addInterface();
        engine::GameObject* o = w->world().createObject("Ads");
        // The object stays inactive while the component is added, so the placements are already
        // set when the manager starts up on activation.
        o->setActive(false);
        ads = o->addComponent<Ads>();
        ads->rewardedVideoPlacements = {AdPlacement::Coin};
        o->setActive(true);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // network without checking it again.
        ASSERT_TRUE(network);
        w->seconds(0.5);
    }
    void TearDown() override {
        // The world goes first, and the manager with it, before the shared factory list changes
        // under it.
        w.reset();
        Ads::AdapterFactories() = savedFactories;
    }

    /// Opens the reward as the developer menu does and runs its first two frames.
    CoinReward& open() {
        w->play().ShowCoinReward();
        // Two frames are needed because the decline button is still hidden after the first one;
        // with a single frame a tap on it would find nothing to press.
        w->frames(2);
        CoinReward* reward = w->world().findObjectOfType<CoinReward>();
        EXPECT_NE(reward, nullptr);
        return *reward;
    }
    CoinFly& fly(CoinReward& reward) { return *reward.CoinFly.get(); }
    // Reads the balance from the profile and not from the counter's text, so a wrong display
    // cannot hide a wrong payment.
    int coins() const { return GGame::Game::User().Coins.Value(); }
    void tap(const std::string& path) { w->tap(*ui, path); }
    // The scene is looked up by name, and null means that it has been closed.
    bool rewardOpen() { return w->world().scenes().find("CoinReward") != nullptr; }

    std::vector<Ads::AdapterFactory> savedFactories;
    std::shared_ptr<ReadyVideoNetwork> network;
    // Held in an optional so that SetUp can build the world and TearDown can destroy it at a
    // chosen point. The two raw pointers below it point into this world and are not valid after it
    // is reset.
    std::optional<ControllerWorld> w;
    engine::UiSystem* ui = nullptr;
    Ads* ads = nullptr;
};

}  // namespace

TEST_F(CoinRewardFlow, TheOfferSitsOnTopOfTheMainSceneWhoseInterfaceHides) {
    GamePlay& play = w->play();
    engine::GameObject& mainUi = UIManager::Instance()->gameObject();
    ASSERT_TRUE(mainUi.activeSelf());
    play.ShowCoinReward();
    // The frames are stepped one at a time here, since open() would run past the moment when the
    // decline button is still hidden.
    w->frames(1);  // the screen's first frame
    CoinReward* first = w->world().findObjectOfType<CoinReward>();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->BtnNoThank->activeSelf());
    w->frames(1);
    CoinReward& reward = *first;
    EXPECT_FALSE(mainUi.activeSelf()) << "the main screens make way";
    EXPECT_EQ(reward.LevelText->text, "Level 1");
    EXPECT_EQ(reward.Coin(), 300);
    EXPECT_EQ(reward.CoinText->text, "+300");
    EXPECT_TRUE(reward.BtnNoThank->activeSelf()) << "shown from the second frame";
    EXPECT_FALSE(reward.TouchMask->activeSelf());
    EXPECT_EQ(fly(reward).CoinUi.get(), &reward.CoinUI->gameObject()) << "the coins fly to the screen's own counter";
    // Level 4 offers 312, 12 more than the 300 offered at level 1, so the amount depends on the
    // level.
    EXPECT_EQ(CoinReward::OfferFor(4), 312);
    // The reward is loaded beside the main scene without becoming the active one. Objects created
    // in the reward scene would disappear when it closes.
    EXPECT_EQ(w->world().scenes().active()->name, "Main") << "new objects still go to the main scene";

    // The capture starts just before the second call, so the message it finds belongs to that
    // call.
    testing_support::LogCapture log;
    play.ShowCoinReward();  // a second one would pay twice
    w->frames(1);
    EXPECT_TRUE(log.contains("the coin reward is already open"));
    EXPECT_EQ(w->world().findObjectsOfType<CoinReward>().size(), 1u);
}

// The expected widths follow 140 + 20 × characters: "7" gives 160, "12345" gives 240 and the ten
// digits of 2147483647 give 340. A minus sign counts as a character, so "-5" is as wide as "10".
TEST_F(CoinRewardFlow, TheCounterShowsTheBalanceAndWidensWithItsDigits) {
    CoinReward& reward = open();
    CoinUI& counter = *reward.CoinUI.get();
    auto* rect = counter.CoinNum->gameObject().getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Taken before the first change, to show that the counter grows sideways and keeps its height.
    const float height = rect->size().y;
    struct Case {
        int num;
        const char* text;
        float width;
    };
    // The numbers go up and down in length on purpose: after 12345 the width must return to 160
    // for 0, which fails if widths pile up instead of being worked out from the current text.
    for (const Case& c : {Case{7, "7", 160}, Case{12345, "12345", 240}, Case{0, "0", 160}, Case{10, "10", 180},
                          Case{-5, "-5", 180}, Case{2147483647, "2147483647", 340}}) {
        counter.SetNum(c.num);
        EXPECT_EQ(counter.CoinNum->text, c.text);
        EXPECT_FLOAT_EQ(rect->size().x, c.width) << c.num;
        EXPECT_FLOAT_EQ(rect->size().y, height);
    }
    // The balance is changed through the profile without touching the counter, so the text can
    // follow only through the counter's own subscription.
    GGame::Game::User().Coins.SetValue(4321);
    EXPECT_EQ(counter.CoinNum->text, "4321") << "it follows every change of the balance";
}

// Follows one flight from the decline to its end event. A listener on the balance notes the time
// and value of every arrival, while the frame loop watches the last coin's departure and the final
// fade.
TEST_F(CoinRewardFlow, CoinsLeaveOneByOneAndEachArrivalCreditsItsShare) {
    CoinReward& reward = open();
    CoinFly& flight = fly(reward);
    std::vector<engine::ObjectRef> coinObjects;  // they go with the scene once the flight is over
    for (engine::Transform* t : flight.FlyCoinsAnim->transform().children())
        coinObjects.emplace_back(&t->gameObject());
    // This has to be fatal: the listener below uses the number of arrivals as an index into these
    // coins.
    ASSERT_EQ(coinObjects.size(), 10u);
    const glm::vec3 icon = reward.CoinUI->Icon->transform().position();

    std::vector<double> arrivals;
    std::vector<int> balances;
    // Its address identifies the subscription, so the same address must be passed when
    // unsubscribing.
    int token = 0;
    // The listener runs inside the change of balance, so it sees the coin at the very moment its
    // share is credited. The number of arrivals so far tells which coin that is, which also checks
    // that they land in child order.
    GGame::Game::User().Coins.onChanged.Subscribe(&token, "test", [&](int v) {
        arrivals.push_back(w->world().time().gameTime());
        balances.push_back(v);
        // The coin that arrived is at the counter's icon and all but faded out (its fade takes
        // its last step later in the same tween pass).
        engine::GameObject* coin = coinObjects[arrivals.size() - 1].get();
        EXPECT_LT(glm::distance(coin->transform().position(), icon), 0.01f);
        EXPECT_LE(coin->getComponent<engine::Image>()->color().a, kFrame / CoinFly::kFadeSeconds + 0.01);
    });
    std::vector<double> ends;
    flight.onCoinFlyEnd.addListener(&flight, [&] { ends.push_back(w->world().time().gameTime()); });

    reward.OnClickNoThank();
    EXPECT_TRUE(reward.TouchMask->activeSelf());
    // Declining leaves this true; the watched video in a later test turns it false.
    EXPECT_TRUE(reward.PlayAds());
    // The burst runs until the coins are sent off all at once.
    double sentOff = 0.0;
    glm::vec3 lastCoinAtStart{0.0f};
    // The limit of 200 frames, about 3.3 s, makes a burst that never ends fail at the next check
    // instead of hanging the run.
    for (int i = 0; i < 200 && flight.CoinsInFlight() == 0; ++i)
        w->frames(1);
    ASSERT_EQ(flight.CoinsInFlight(), 10);
    sentOff = w->world().time().gameTime();
    // The last coin waits for its turn, so its first change of position after this point marks its
    // departure.
    lastCoinAtStart = coinObjects.back()->transform().position();
    double lastCoinMoved = 0.0;
    int fadedOut = 0;
    while (ends.empty() && w->world().time().gameTime() - sentOff < 3.0) {
        w->frames(1);
        // 0.0 means that no movement has been seen yet, so just the first change is recorded.
        if (lastCoinMoved == 0.0 && coinObjects.back()->transform().position() != lastCoinAtStart)
            lastCoinMoved = w->world().time().gameTime();
        // The fade is read after the frame is complete, because the last fade step has not run yet
        // when the balance listener is called. It must also be read while the coins still exist.
        if (arrivals.size() == 10 && fadedOut == 0) {
            for (const engine::ObjectRef& coin : coinObjects)
                fadedOut += coin->getComponent<engine::Image>()->color().a == 0.0f ? 1 : 0;
        }
    }
    // The listener refers to local variables of this test, so it has to go before they do.
    GGame::Game::User().Coins.onChanged.Unsubscribe(&token, "test");

    // Running balances, not shares: 300 over 10 coins adds 30 at each arrival.
    EXPECT_EQ(balances, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300}));
    ASSERT_EQ(arrivals.size(), 10u);
    ASSERT_EQ(ends.size(), 1u);
    // Frames are 1/60 s: every moment lands on the first frame at or after it.
    EXPECT_NEAR(lastCoinMoved - sentOff, 9 * 0.05, kFrame + 1e-6) << "the last coin leaves (n - 1) × 0.05 s later";
    // The first coin travels for 0.3 s, the rest land 0.05 s apart, and the end event follows 0.1
    // s after the last. The whole flight therefore takes 0.3 + 9 × 0.05 + 0.1 = 0.85 s from the
    // sending off.
    EXPECT_NEAR(arrivals.front() - sentOff, 0.3, kFrame + 1e-6);
    EXPECT_NEAR(arrivals.back() - arrivals.front(), 9 * 0.05, kFrame + 1e-6);
    EXPECT_NEAR(ends[0] - arrivals.back(), 0.1, kFrame + 1e-6);
    EXPECT_EQ(fadedOut, 10);
    EXPECT_EQ(w->records("sound", "CashCounter").size(), 10u);
}

TEST_F(CoinRewardFlow, DeclinedTheOfferFliesThenTheSceneClosesAndTheLevelStartsAgain) {
    GamePlay& play = w->play();
    CoinReward& reward = open();
    // Marks the current end of the records, so that the level load at the start of the test is not
    // counted below.
    size_t from = w->recordCount();
    tap("CoinReward/BtnNoThank");
    // Long enough for the burst, the 0.85 s flight and the closing of the scene.
    w->seconds(3.0);
    EXPECT_EQ(coins(), 300);
    EXPECT_FALSE(rewardOpen());
    EXPECT_EQ(w->world().findObjectOfType<CoinReward>(true), nullptr);
    EXPECT_TRUE(UIManager::Instance()->gameObject().activeSelf());
    EXPECT_EQ(play.gameState, GameState::Gaming);
    EXPECT_EQ(w->records("level", R"("number":1)", from).size(), 1u) << "the profile's level, loaded afresh";
    EXPECT_EQ(w->records("sound", "Cash_Appear", from).size(), 1u);
    EXPECT_TRUE(w->records("ad", R"("format":"Interstitial")", from).empty()) << "level 1 is below the ads' start";
    (void)reward;
}

TEST_F(CoinRewardFlow, AVideoClosedEarlyChangesNothingAndAWatchedOnePaysThreeTimes) {
    CoinReward& reward = open();
    tap("CoinReward/BtnGet");
    w->frames(2);
    ASSERT_TRUE(network->playing);
    // Closed before its end: the video pays nothing, and the screen must return to the state in
    // which either button can be chosen.
    network->close(false);
    w->seconds(2.0);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(rewardOpen());
    EXPECT_TRUE(reward.BtnNoThank->activeSelf()) << "the offer stays, decline included";
    EXPECT_FALSE(reward.TouchMask->activeSelf());
    // This level is noted when a video has been watched, not when it was merely started.
    EXPECT_EQ(ads->LastRewardVideoLevel, 0);

    size_t from = w->recordCount();
    tap("CoinReward/BtnGet");
    w->frames(2);
    ASSERT_TRUE(network->playing);
    network->close(true);
    w->frames(2);
    EXPECT_FALSE(reward.BtnNoThank->activeSelf());
    EXPECT_TRUE(reward.TouchMask->activeSelf());
    EXPECT_FALSE(reward.PlayAds());
    EXPECT_EQ(ads->LastRewardVideoLevel, 1);
    w->seconds(3.0);
    // Three times the offer of 300. It still flies as ten coins of 90 each, hence the ten writes
    // of the balance below.
    EXPECT_EQ(coins(), 900);
    EXPECT_FALSE(rewardOpen());
    EXPECT_EQ(w->records("pref", R"("key":"Coins")", from).size(), 10u);
    EXPECT_TRUE(w->records("ad", R"("format":"Interstitial")", from).empty()) << "no interstitial after a video";
}

TEST_F(CoinRewardFlow, AVideoRewardThatComesAfterTheDeclineIsNotPaidAgain) {
    CoinReward& reward = open();
    testing_support::LogCapture log;
    // The handlers are called directly, which lets the decline arrive while the video is already
    // playing.
    reward.OnClickGet();
    w->frames(2);
    ASSERT_TRUE(network->playing);
    reward.OnClickNoThank();  // the video had not covered the screen yet
    // The late reward comes while the declined offer is being paid. Paying both would give 300 +
    // 900 = 1200 and start the next level twice.
    network->close(true);
    w->seconds(3.0);
    EXPECT_EQ(coins(), 300);
    EXPECT_TRUE(log.contains("a video reward came after the coins had gone"));
    // No starting mark is passed, so the load at the start of the test is counted as well.
    EXPECT_EQ(w->records("level", R"("number":1)").size(), 2u) << "the start and one next level, not two";
}

TEST_F(CoinRewardFlow, AFlightCutShortCreditsOnlyTheCoinsThatArrived) {
    GamePlay& play = w->play();
    CoinReward& reward = open();
    reward.OnClickNoThank();
    // Stops in the middle of the flight: 90 is three arrivals of 30, with seven coins still on
    // their way.
    while (coins() < 90)
        w->frames(1);
    play.CloseCoinReward();
    // More than the rest of the flight would need, so a coin that survived the closing would show
    // up in the balance.
    w->seconds(2.0);
    EXPECT_EQ(coins(), 90);
    EXPECT_FALSE(rewardOpen());
    EXPECT_EQ(w->world().findObjectOfType<CoinFly>(true), nullptr);
    EXPECT_EQ(play.gameState, GameState::Gaming);
    // A counter that was still subscribed would be called by this change after its scene had gone.
    GGame::Game::User().Coins.SetValue(5);  // no counter of the closed scene listens any more
    EXPECT_EQ(coins(), 5);
}

TEST_F(CoinRewardFlow, AFlightOfNothingStillFliesAndEnds) {
    CoinReward& reward = open();
    CoinFly& flight = fly(reward);
    int endCount = 0;
    flight.onCoinFlyEnd.addListener(&flight, [&] { ++endCount; });
    size_t from = w->recordCount();
    // An amount of 0 has no shares, so no coin writes the balance, but the end event must still
    // come because closing the screen depends on it.
    flight.FlyCoin(0);
    w->seconds(2.0);
    EXPECT_EQ(endCount, 1);
    EXPECT_TRUE(w->records("pref", R"("key":"Coins")", from).empty());
    EXPECT_EQ(coins(), 0);
}

TEST_F(CoinRewardFlow, TheInstantFlightAddsTheWholeAmountAfterNineTenths) {
    CoinReward& reward = open();
    CoinFly& flight = fly(reward);
    double t0 = w->world().time().gameTime();
    // The routine is started on the flight itself, without the burst. The checks at 0.85 s and
    // 0.95 s lie on either side of the 0.9 s at which the whole amount is added with a single
    // sound.
    flight.startRoutine(flight.FlyCoinsCo(120));
    w->seconds(0.85);
    EXPECT_EQ(coins(), 0);
    w->seconds(0.1);
    EXPECT_EQ(coins(), 120);
    auto sounds = w->records("sound", "CashCounter");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(sounds[0].t - t0, 0.9, kFrame + 1e-6);
}

// A flight that makes its own counter, as one on the success screen would: the counter comes from
// the screen manager's template as the last pop-up, the coins fly to its icon, and the end event
// bound to the success screen's CoinFlyEnd gives the input back and plays the next level, whose
// start empties the pop-ups again.
TEST_F(CoinRewardFlow, AFlightWithItsOwnCounterEndsTheSuccessScreen) {
    UIManager& manager = *UIManager::Instance();
    manager.ShowSuccScreen();
    w->frames(1);
    SuccScreen* succ = SuccScreen::Instance();
    ASSERT_NE(succ, nullptr);
    succ->TouchMask->setActive(true);

    engine::GameObject* holder = w->world().createObject("Fly", &succ->gameObject());
    // Kept inactive until everything is set: the flight makes its counter and hides its coins on
    // activation, and for that it needs its fields and child coins in place.
    holder->setActive(false);
    holder->addComponent<engine::RectTransform>();
    auto* anim = holder->addComponent<engine::Animator>();
    engine::AnimatorState burst;
    burst.name = "CoinFly";
    burst.length = 0.2f;
    // The event sits at the very end of the 0.2 s burst and names its handler by a string, which
    // must match the name the flight answers to.
    burst.events = {{0.2f, "OnCoinFlyAnimEnd"}};
    anim->states = {burst};
    // The number of child coins decides the split: 35 over 3 gives 11, 11 and 13.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* coin = w->world().createObject("Coin" + std::to_string(i), holder);
        coin->addComponent<engine::RectTransform>();
        coin->addComponent<engine::Image>();
    }
    auto* flight = holder->addComponent<CoinFly>();
    flight->CreateCoinUi = true;
    flight->FlyCoinsAnim = anim;
    flight->onCoinFlyEnd.addCall(succ, "CoinFlyEnd");
    holder->setActive(true);

    engine::GameObject* counter = flight->CoinUi.get();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->getComponent<CoinUI>(), nullptr);
    EXPECT_EQ(counter->transform().parent(), &manager.Popup->transform());
    EXPECT_EQ(manager.Popup->transform().children().back(), &counter->transform()) << "the last pop-up";
    EXPECT_FALSE(holder->transform().child(0)->gameObject().activeSelf()) << "the coins wait hidden";

    size_t from = w->recordCount();
    flight->FlyCoin(35);
    // The flight needs 0.2 s of burst, 0.3 s of travel, 2 × 0.05 s of spacing and 0.1 s to the end
    // event, about 0.7 s together.
    w->seconds(1.0);
    EXPECT_EQ(coins(), 35);
    auto writes = w->records("pref", R"("key":"Coins")", from);
    ASSERT_EQ(writes.size(), 3u);
    // The writes hold the running balance 11, 22, 35, so the last one is the full amount and not
    // the last coin's 13.
    EXPECT_NE(writes[0].line.find(R"("value":11)"), std::string::npos);
    EXPECT_NE(writes[2].line.find(R"("value":35)"), std::string::npos);
    EXPECT_EQ(w->records("level", R"("number":1)", from).size(), 1u) << "the success screen's next level";
    w->frames(2);
    EXPECT_EQ(SuccScreen::Instance(), nullptr);
    EXPECT_EQ(manager.Popup->transform().childCount(), 0);
}
