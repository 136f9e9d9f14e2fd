// The light shake's gate on an Android device, through the game's own path: the ball merging
// with number balls on the road of the main scene, the won run's shake, and the pause screen.
// A shake closes the gate for 0.15 s of game time; requests meanwhile are dropped, so only the
// shakes that reached the plug-in ("SetVibrator" on the bridge) count.

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/Vibrator.h"
#include "game/audio/VibratorAndroid.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/screens/PausedScreen.h"
#include "game/screens/UIManager.h"
#include "tests/game/gameplay/ControllerWorld.h"

namespace {

class VibrationGate : public ::testing::Test {
protected:
    void SetUp() override {
        w.emplace(1);
        engine::DeviceOptions o;
        o.platform = "android";
        w->host().addDevice(o);
        // The launch scene's bridge object, named as the plug-in is told.
        engine::GameObject* bridge = w->world().createObject("VibratorAndroid");
        bridge->addComponent<VibratorAndroid>();
        ASSERT_NE(VibratorAndroid::Instance(), nullptr);
    }
    void TearDown() override { w.reset(); }

    PlayerBall& ball() { return *w->play().Level->Player->PlayerBall; }

    /// A number ball of the player's own value dropped onto the player ball: the next contact
    /// merges them. Returns the game time at which the merge was recorded.
    double mergeNow() {
        size_t from = w->recordCount();
        engine::TemplateRef tpl = w->play().GameConfig->GetBallTemplateByNum(ball().Num);
        EXPECT_TRUE(tpl.valid());
        engine::GameObject* other = w->world().instantiate(tpl, &w->play().Level->gameObject());
        glm::vec3 at = ball().transform().position() + glm::vec3(0.0f, 0.0f, 0.3f);
        other->transform().setPosition(at);
        if (auto* rb = other->getComponent<engine::Rigidbody>()) rb->setPosition(at);
        for (int i = 0; i < 10 && w->records("ball", "merge", from).empty(); ++i)
            w->frames(1);
        auto merges = w->records("ball", "merge", from);
        EXPECT_EQ(merges.size(), 1u);
        return merges.empty() ? -1.0 : merges[0].t;
    }

    size_t shakes(size_t from = 0) const { return w->records("bridge", R"("method":"SetVibrator")", from).size(); }

    std::optional<ControllerWorld> w;
};

}  // namespace

TEST_F(VibrationGate, MergesCloserThanTheGateShakeOnceFartherApartTwice) {
    size_t from = w->recordCount();
    double t0 = w->world().time().gameTime();
    const double first = mergeNow();
    EXPECT_EQ(shakes(from), 1u);
    EXPECT_FALSE(VibratorAndroid::Instance()->IsGateOpen());
    // 0.1 s later: the gate is still closed, the second merge does not shake.
    w->seconds(0.1 - (w->world().time().gameTime() - t0));
    EXPECT_LT(mergeNow() - first, 0.15);
    EXPECT_EQ(w->records("ball", "merge", from).size(), 2u);
    EXPECT_EQ(shakes(from), 1u);
    // 0.2 s after the first shake: open again, the third merge shakes.
    w->seconds(0.2 - (w->world().time().gameTime() - t0));
    EXPECT_TRUE(VibratorAndroid::Instance()->IsGateOpen());
    EXPECT_LT(mergeNow() - first, 0.3);
    EXPECT_EQ(w->records("ball", "merge", from).size(), 3u);
    EXPECT_EQ(shakes(from), 2u);
    EXPECT_EQ(w->records("vibrate", R"("how":"light")", from).size(), 2u);
    auto calls = w->records("bridge", "SetVibrator", from);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].line.find(R"("args":[[15,30],-1])"), std::string::npos) << calls[0].line;
    EXPECT_GE(calls[1].t - calls[0].t, 0.15 - 1e-6);
}

TEST_F(VibrationGate, APausedGameKeepsTheGateClosedUntilTimeRunsAgain) {
    size_t from = w->recordCount();
    mergeNow();
    ASSERT_EQ(shakes(from), 1u);
    UIManager::Instance()->ShowPausedScreen();
    w->frames(1);
    ASSERT_EQ(w->world().time().timeScale(), 0.0f);
    w->frames(60);  // a second of real time under the pause
    EXPECT_FALSE(VibratorAndroid::Instance()->IsGateOpen());
    Vibrator::VibratorMedium();  // the ball's request while paused is dropped
    EXPECT_EQ(shakes(from), 1u);

    // The tap on the pause screen lets time run; 0.15 s of game time later the gate opens.
    PausedScreen::Instance()->onPointerClick({});
    w->frames(1);
    ASSERT_EQ(w->world().time().timeScale(), 1.0f);
    double resumed = w->world().time().gameTime();
    while (!VibratorAndroid::Instance()->IsGateOpen() && w->world().time().gameTime() - resumed < 1.0)
        w->frames(1);
    EXPECT_LE(w->world().time().gameTime() - resumed, 0.15 + 2.0 / 60.0);
    // The won run's own shake now reaches the device.
    w->play().GameSuccess();
    EXPECT_EQ(shakes(from), 2u);
}

TEST_F(VibrationGate, TheLostRunsDefaultVibrationIsNotGated) {
    size_t from = w->recordCount();
    mergeNow();
    ASSERT_FALSE(VibratorAndroid::Instance()->IsGateOpen());
    w->play().GameFail();  // at once after the shake: the device's plain vibration still plays
    EXPECT_EQ(w->records("vibrate", R"("how":"default")", from).size(), 1u);
    EXPECT_EQ(shakes(from), 1u);
}
