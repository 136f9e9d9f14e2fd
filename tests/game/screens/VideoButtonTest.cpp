// The rewarded-video button over the real ad manager: it follows the readiness of its placement,
// polls at most twice per second of game time and not at all while the game time stands still,
// and Enable/Disable change the switches only on a change of state unless forced.

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/screens/VideoButton.h"
#include "tests/game/gameplay/ControllerWorld.h"
#include "tests/game/screens/ReviveVideoNetwork.h"

namespace {

// Each test runs a real Ads component inside a ControllerWorld, with one ReviveVideoNetwork as its
// adapter, and watches a single VideoButton from outside. SetUp has to bring the manager up first,
// because that is what fills `network`; makeButton then builds the button and keeps the parts that
// expectShows compares. A test flips `network->ready` and runs frames, and the button notices only
// at its next poll. `network->askTimes` records when those polls came.
class VideoButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.emplace(1);
        savedFactories = Ads::AdapterFactories();
        // The factory list is static state that outlives the test, so it is saved above and put
        // back in TearDown. The lambda keeps a second shared_ptr, which lets the test steer the
        // adapter the manager uses.
        Ads::AdapterFactories() = {[this] {
            network = std::make_shared<ReviveVideoNetwork>();
            return network;
        }};
        engine::GameObject* o = w->world().createObject("Ads");
        // The object stays inactive until the placement list is set, so activation already sees
        // it. The factory must have run by the time setActive(true) returns, otherwise the
        // assertion below stops the test.
        o->setActive(false);
        o->addComponent<Ads>()->rewardedVideoPlacements = {AdPlacement::Revive};
        o->setActive(true);
        ASSERT_TRUE(network);
    }
    void TearDown() override {
        w.reset();
        Ads::AdapterFactories() = savedFactories;
    }

    /// A button like the fail screen's: shine and waiting marker children, an animator beside it.
    VideoButton& makeButton() {
        engine::GameObject* o = w->world().createObject("BtnVideo");
        // Inactive while it is wired, so the component first wakes with its placement, button and
        // child objects in place.
        o->setActive(false);
        button = o->addComponent<engine::Button>();
        animator = o->addComponent<engine::Animator>();
        shine = w->world().createObject("Shine", o);
        loading = w->world().createObject("Loading", o);
        engine::GameObject* num = w->world().createObject("Num", o);
        auto* video = o->addComponent<VideoButton>();
        video->Placement = AdPlacement::Revive;
        video->Button = button;
        video->Shine = shine;
        video->Loading = loading;
        video->NumText = num->addComponent<engine::Text>();
        o->setActive(true);
        return *video;
    }
    // The waiting marker is the inverse of the other switches: it shows exactly while the button
    // cannot be used.
    void expectShows(const VideoButton& video, bool enabled) {
        EXPECT_EQ(video.IsEnable(), enabled);
        EXPECT_EQ(shine->activeSelf(), enabled);
        EXPECT_EQ(loading->activeSelf(), !enabled);
        EXPECT_EQ(button->interactable, enabled);
        EXPECT_EQ(animator->enabled(), enabled);
    }

    std::vector<Ads::AdapterFactory> savedFactories;
    std::shared_ptr<ReviveVideoNetwork> network;
    std::optional<ControllerWorld> w;
    engine::Button* button = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* shine = nullptr;
    engine::GameObject* loading = nullptr;
};

}  // namespace

TEST_F(VideoButtonTest, FollowsTheVideoOfItsPlacementAndPollsAtMostTwiceAGameSecond) {
    network->ready = true;
    VideoButton& video = makeButton();
    EXPECT_FALSE(video.IsEnable()) << "nothing before its first frame";
    w->frames(1);
    expectShows(video, true);
    EXPECT_EQ(network->askedPlacements.back(), AdPlacement::Revive);

    // Drops the polls made so far, so that only those of the next three seconds are counted.
    network->askTimes.clear();
    network->ready = false;
    w->seconds(3.0);
    expectShows(video, false);
    // Gaps must be longer than 0.5 s. At 60 frames a second the shortest such gap is 31 frames,
    // about 0.517 s, so 180 frames hold five or six polls.
    ASSERT_GE(network->askTimes.size(), 5u);
    EXPECT_LE(network->askTimes.size(), 6u) << "three game seconds, two polls a second at most";
    for (size_t i = 1; i < network->askTimes.size(); ++i)
        EXPECT_GT(network->askTimes[i] - network->askTimes[i - 1], 0.5) << "poll " << i;

    network->ready = true;
    // Slightly longer than one poll gap, so one poll is certain to see the new video.
    w->seconds(0.55);
    expectShows(video, true);
}

TEST_F(VideoButtonTest, AFrozenGameTimeKeepsItsState) {
    network->ready = true;
    VideoButton& video = makeButton();
    w->seconds(1.0);
    ASSERT_TRUE(video.IsEnable());
    w->world().time().setTimeScale(0.0f);
    size_t asked = network->askTimes.size();
    // A poll would now disable the button, so the unchanged state below also proves that none ran.
    network->ready = false;
    for (int i = 0; i < 180; ++i)
        w->frames(1);  // three real seconds
    EXPECT_EQ(network->askTimes.size(), asked) << "no poll while the game time stands still";
    expectShows(video, true);
    w->world().time().setTimeScale(1.0f);
    w->seconds(0.6);
    expectShows(video, false);
}

TEST_F(VideoButtonTest, EnableAndDisableChangeTheSwitchesOnlyOnAChangeUnlessForced) {
    network->ready = true;
    VideoButton& video = makeButton();
    w->frames(1);
    ASSERT_TRUE(video.IsEnable());

    // Puts one switch out of step with the button's own state, so a skipped write can be told from
    // a repeated one. No frame runs from here on, so no poll interferes.
    shine->setActive(false);  // something else touched a switch
    video.Enable(false);
    EXPECT_FALSE(shine->activeSelf()) << "already enabled: nothing changes";
    video.Enable(true);
    expectShows(video, true);

    // Unforced, but a real change of state, so all the switches move.
    video.Disable(false);
    expectShows(video, false);
    loading->setActive(false);
    video.Disable(false);
    EXPECT_FALSE(loading->activeSelf()) << "already disabled: nothing changes";
    video.Disable(true);
    expectShows(video, false);

    video.SetNum(25);
    EXPECT_EQ(video.NumText->text, "+25");
}

TEST_F(VideoButtonTest, WithoutAnAdManagerItStaysDisabled) {
    Ads::Instance()->gameObject().setActive(false);
    // The inactive manager is still reachable through Instance() here; the frame below completes
    // its removal before the button is made.
    w->world().destroy(&Ads::Instance()->gameObject());
    w->frames(1);
    ASSERT_EQ(Ads::Instance(), nullptr);
    VideoButton& video = makeButton();
    w->seconds(1.0);
    expectShows(video, false);
}
