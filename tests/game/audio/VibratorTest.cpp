// The vibration levels: the player's switch, the light-shake gate on game time, and what reaches
// the device through the Android bridge stand-in.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameStatics.h"
#include "game/audio/GameAudioTypes.h"
#include "game/audio/Vibrator.h"
#include "game/audio/VibratorAndroid.h"
#include "game/profile/Game.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

// Sets up a device, an in-memory preference store and one bridge object, and records what each
// vibration request leaves in the trace. A light shake asked for through Vibrator passes the
// player's switch and then the gate, and on Android goes on as a plug-in call to the device; each
// stage reached has its own kind of trace line. The gate reopens on game time, so the tests step
// frames between requests and count the matching lines. The trace listener is global, so two of
// these objects must not be alive at once.
class Haptics {
public:
    explicit Haptics(const char* platform = "android") : device(ctx.host().addDevice(options(platform))) {
        registerGameAudioTypes();  // the gate reopens through a delayed call by name
        // A fresh store in memory leaves the player's switch at its default, which is on, whatever
        // an earlier test did.
        ctx.host().useStore(engine::PreferenceStore::openInMemory());
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string& line) {
            if (r.kind() == "vibrate" || r.kind() == "bridge" || r.kind() == "vibration") lines.push_back(line);
        });
        bridge = ctx.world().createObject("VibratorBridge")->addComponent<VibratorAndroid>();
    }
    // The listener captures this object. The destructor body runs before the members are
    // destroyed, so no record can reach lines after it is gone.
    ~Haptics() { engine::Trace::setListener({}); }

    /// Trace lines that contain `fragment`.
    int count(const std::string& fragment) const {
        // Counts lines, not occurrences: a line that holds the fragment twice adds one.
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    // Declared first, so the statics are in place before the context is built and outlast it on
    // the way down.
    GGame::GameStaticsScope statics;
    SceneTestContext ctx{0.05};  // twenty frames a second
    engine::Device& device;
    VibratorAndroid* bridge = nullptr;
    std::vector<std::string> lines;

private:
    // Static because it is called from the constructor's initializer list, before the object is
    // complete.
    static engine::DeviceOptions options(const char* platform) {
        engine::DeviceOptions o;
        o.platform = platform;
        return o;
    }
};

constexpr const char* kLight = R"("kind":"vibrate","how":"light")";

}  // namespace

TEST(Vibrator, TheGateDropsLightShakesWithinAFractionOfASecond) {
    struct Case {
        int framesApart;  // 0.05 s each
        int shakes;
    };
    // The gate stays closed for 0.15 s. Two frames are 0.1 s, so the second request is dropped;
    // four are 0.2 s, so it passes; with none, both fall in the same frame and one shake remains.
    for (Case c : {Case{2, 1}, Case{4, 2}, Case{0, 1}}) {
        // A new set-up for each case starts with an open gate and no recorded lines.
        Haptics h;
        Vibrator::VibratorMedium();
        h.ctx.frames(c.framesApart);
        Vibrator::VibratorMedium();
        EXPECT_EQ(h.count(kLight), c.shakes) << c.framesApart;
        EXPECT_EQ(h.count(R"("method":"SetVibrator","args":[[15,30],-1])"), c.shakes) << c.framesApart;
        EXPECT_EQ(h.count(R"("method":"GetInstance","args":["VibratorBridge"])"), c.shakes);
    }
}

TEST(Vibrator, ALightShakeReachesTheDeviceAsThePluginsShortVibration) {
    Haptics h;
    Vibrator::VibratorMedium();
    EXPECT_EQ(h.count(R"("kind":"vibration","source":"plugin","ms":15,"amplitude":30)"), 1);
    EXPECT_EQ(h.device.bridge().liveObjects(), 0) << "the plug-in object is let go after each shake";
    // Four frames, 0.2 s, reopen the gate. Without this wait the next level would be dropped and
    // the count of three below would fail.
    h.ctx.frames(4);
    for (auto level : {&Vibrator::VibratorLight, &Vibrator::ImpactLight}) {
        level();
        h.ctx.frames(4);
    }
    EXPECT_EQ(h.count(kLight), 3);
    // The gate is open again here, so the unchanged count shows that these two levels send
    // nothing, not that the gate dropped them.
    Vibrator::VibratorHeavy();
    Vibrator::VibrateDefault();
    EXPECT_EQ(h.count("\"kind\":\"vibrate\""), 3) << "those two levels do nothing";
}

TEST(Vibrator, WithTheSwitchOffNothingIsSentAndTheGateStaysOpen) {
    Haptics h;
    GGame::Game::User().VibratorEnable.SetValue(false);
    Vibrator::VibratorMedium();
    Vibrator::VibratorDraw();
    Vibrator::Vibrate();
    EXPECT_TRUE(h.lines.empty());
    // The switch is asked before the gate. A refused request does not close it, so the first one
    // after switching on passes without a wait.
    EXPECT_TRUE(h.bridge->IsGateOpen());
    GGame::Game::User().VibratorEnable.SetValue(true);  // counts from the next request
    Vibrator::VibratorMedium();
    EXPECT_EQ(h.count(kLight), 1);
}

TEST(Vibrator, OffAndroidALightShakeSendsNothingButStillClosesTheGate) {
    Haptics h("desktop");
    LogCapture log;
    Vibrator::VibratorMedium();
    EXPECT_TRUE(h.lines.empty());
    // Closing the gate does not depend on the platform, so its timing can be followed on a desktop
    // where nothing vibrates.
    EXPECT_FALSE(h.bridge->IsGateOpen());
    h.ctx.frames(4);
    EXPECT_TRUE(h.bridge->IsGateOpen());
    Vibrator::VibratorDraw();
    EXPECT_TRUE(h.lines.empty()) << "the plug-in exists only on Android";
    EXPECT_EQ(log.errors(), 0);
}

TEST(Vibrator, WhileTheGameIsPausedTheGateStaysClosed) {
    Haptics h;
    Vibrator::VibratorMedium();
    // At scale 0 frames still pass but game time stands still, so the delayed reopening does not
    // come due.
    h.ctx.world().time().setTimeScale(0.0f);
    h.ctx.frames(40);  // two seconds of real time
    EXPECT_FALSE(h.bridge->IsGateOpen());
    Vibrator::VibratorMedium();
    EXPECT_EQ(h.count(kLight), 1);
    h.ctx.world().time().setTimeScale(1.0f);
    h.ctx.frames(4);
    Vibrator::VibratorMedium();
    EXPECT_EQ(h.count(kLight), 2);
}

TEST(Vibrator, DrawIgnoresTheGateAndTheDefaultVibrationGoesToTheDevice) {
    Haptics h;
    Vibrator::VibratorMedium();
    // It follows the light shake in the same frame, with the gate closed, and still goes out with
    // its own values, 5 and 25.
    Vibrator::VibratorDraw();
    EXPECT_EQ(h.count(R"("method":"SetVibrator","args":[[5,25],-1])"), 1);
    EXPECT_EQ(h.count(R"("kind":"vibrate","how":"draw")"), 1);
    Vibrator::Vibrate();
    // The source is "default" and not "plugin": this vibration comes from the device itself.
    EXPECT_EQ(h.count(R"("kind":"vibration","source":"default")"), 1);
    EXPECT_EQ(h.count(R"("kind":"vibrate","how":"default")"), 1);

    GGame::Game::User().VibratorEnable.SetValue(false);
    Vibrator::DeviceVibrate();  // the lost run's shake does not ask the switch
    EXPECT_EQ(h.count(R"("kind":"vibrate","how":"default")"), 2);
}

TEST(Vibrator, ShowLightShakeObeysOnlyTheGate) {
    Haptics h;
    // The switch is checked in Vibrator, not on the bridge, so a direct call shakes even with it
    // off. Of the two calls in one frame the gate lets only the first through.
    GGame::Game::User().VibratorEnable.SetValue(false);
    h.bridge->ShowLightShake();
    h.bridge->ShowLightShake();
    EXPECT_EQ(h.count(kLight), 1);
}

TEST(Vibrator, ASecondBridgeObjectDestroysItself) {
    Haptics h;
    engine::GameObject* second = h.ctx.world().createObject("Another");
    auto* copy = second->addComponent<VibratorAndroid>();
    // The copy's object is gone after the next frame. The reference can report that, and copy is
    // afterwards only compared by address.
    engine::ObjectRef ref = second;
    h.ctx.frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_NE(VibratorAndroid::Instance(), copy);
    EXPECT_EQ(VibratorAndroid::Instance(), h.bridge);
}

TEST(Vibrator, WithoutABridgeObjectTheRequestIsLoggedNotCrashed) {
    GGame::GameStaticsScope statics;
    // Haptics would create a bridge object, so this test builds its own statics, context and store
    // without one.
    SceneTestContext ctx;
    ctx.host().useStore(engine::PreferenceStore::openInMemory());
    LogCapture log;
    Vibrator::VibratorMedium();
    EXPECT_TRUE(log.contains("no haptics bridge object"));
}
