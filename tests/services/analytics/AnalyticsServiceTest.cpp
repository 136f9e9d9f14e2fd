// The analytics service stand-in: trace lines, the event store, timers, remote values, settings.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemRegistration.h"
#include "engine/core/Trace.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using services::AdAction;
using services::AdType;
using services::AnalyticsService;
using services::AnalyticsServiceOptions;
using services::ProgressionStatus;
using services::ResourceFlow;

namespace {

// Unlike a bare path, the folder is created here, because tests write settings or remote files
// into it before the service exists.
std::filesystem::path scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("twofold-analytics-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The analytics records of the trace, without the frame and time stamps.
class TraceLines {
public:
    // Fields may begin with the comma that joins them to the stamps before them; it is cut off so
    // the expected lines can start at the event member.
    TraceLines() {
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() == "analytics" || r.kind() == "social")
                lines.push_back(r.fields().substr(r.fields().rfind(',', 0) == 0 ? 1 : 0));
        });
    }
    // The listener holds a pointer to this object, so it must be cleared before the lines are
    // destroyed.
    ~TraceLines() { engine::Trace::setListener({}); }
    std::vector<std::string> lines;
};

struct FakeClock {
    double seconds = 0.0;
};

// The clock is captured by pointer and must outlive the service. Without one, realTime keeps its
// default. Game time is fixed at 2.5, so the stored stamp can be checked exactly.
AnalyticsServiceOptions options(const std::filesystem::path& dir, FakeClock* clock = nullptr) {
    AnalyticsServiceOptions o;
    o.dataDir = dir;
    if (clock) o.realTime = [clock] { return clock->seconds; };
    o.gameTime = [] { return 2.5; };
    return o;
}

}  // namespace

TEST(AnalyticsService, EveryKindOfEventIsTracedExactly) {
    TraceLines trace;
    AnalyticsService s(options({}));
    s.addDesignEvent("homepage:enter");
    s.addProgressionEvent(ProgressionStatus::Start, "game", "level", "1");
    s.addProgressionEvent(ProgressionStatus::Complete, "shop_click", "3");
    s.addProgressionEventWithScore(ProgressionStatus::Fail, "revival_get", "rewardVideo", "people", 12);
    s.addResourceEvent(ResourceFlow::Source, "life", 1.0f, "Continue", "videoAd");
    s.addResourceEvent(ResourceFlow::Sink, "gold", 250.0f, "steer_get", "steer_4");
    s.addAdEvent(AdAction::Show, AdType::RewardedVideo, "first", "skip");
    s.addAdEvent(AdAction::Show, AdType::RewardedVideo, "first", "skip", 15250);
    s.setCustomDimension01("level-a");
    // The texts fix the member order and spelling too: status is lower case while flow and action
    // are capitalised, and whole amounts have no decimals. Score and duration appear only for the
    // calls that pass them, and progression texts list just the parts given.
    const std::vector<std::string> expected = {
        R"("event":"design","id":"homepage:enter")",
        R"("event":"progression","status":"start","texts":["game","level","1"])",
        R"("event":"progression","status":"complete","texts":["shop_click","3"])",
        R"("event":"progression","status":"fail","texts":["revival_get","rewardVideo","people"],"score":12)",
        R"("event":"resource","flow":"Source","currency":"life","amount":1,"itemType":"Continue","itemId":"videoAd")",
        R"("event":"resource","flow":"Sink","currency":"gold","amount":250,"itemType":"steer_get","itemId":"steer_4")",
        R"("event":"ad","action":"Show","adType":"RewardedVideo","network":"first","placement":"skip")",
        R"("event":"ad","action":"Show","adType":"RewardedVideo","network":"first","placement":"skip","duration":15250)",
        R"("event":"dimension","value":"level-a")",
    };
    EXPECT_EQ(trace.lines, expected);
    EXPECT_EQ(s.customDimension01(), "level-a");
}

TEST(AnalyticsService, EventsReachTheStoreInOrderAtFlush) {
    auto dir = scratch("store");
    {
        AnalyticsService s(options(dir));
        s.addDesignEvent("a:1");
        s.addProgressionEvent(ProgressionStatus::Start, "game", "level", "4");
        EXPECT_EQ(s.pendingCount(), 2u);
        EXPECT_TRUE(s.store().readAll().empty());  // handed over, not yet written
        s.flush();
        EXPECT_EQ(s.pendingCount(), 0u);
        // Left unflushed on purpose, so the third stored event below proves that the destructor
        // writes what is pending.
        s.addDesignEvent("a:2");
    }  // the last one is written when the service goes away
    // A second service on the same folder reads the first one's events and then adds its own, as a
    // restarted game would.
    AnalyticsService again(options(dir));
    auto all = again.store().readAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].kind, "design");
    EXPECT_EQ(all[0].fields, R"({"event":"design","id":"a:1"})");
    EXPECT_EQ(all[1].kind, "progression");
    EXPECT_EQ(all[1].fields, R"({"event":"progression","status":"start","texts":["game","level","4"]})");
    EXPECT_EQ(all[1].seq, 2);
    EXPECT_DOUBLE_EQ(all[1].gameTime, 2.5);
    EXPECT_EQ(all[0].session, all[2].session);
    again.addDesignEvent("b:1");
    again.flush();
    auto after = again.store().readAll();
    EXPECT_NE(after[3].session, after[0].session);  // a new run is a new session
    // Numbering starts again at 1 in each session, so a sequence number identifies an event only
    // together with its session.
    EXPECT_EQ(after[3].seq, 1);
}

TEST(AnalyticsService, TimersCountOnlyUnpausedTime) {
    FakeClock clock;
    AnalyticsService s(options({}, &clock));
    s.startTimer("reward");
    clock.seconds = 2.0;
    s.pauseTimer("reward");
    clock.seconds = 30.0;    // in the background
    s.pauseTimer("reward");  // a second pause changes nothing
    s.resumeTimer("reward");
    clock.seconds = 31.25;
    s.resumeTimer("reward");  // already running
    // Two seconds ran before the pause and 1.25 after the resume at 30, giving 3.25 seconds or
    // 3250 milliseconds. Had the second pause counted time, 28 seconds more would appear; had the
    // second resume restarted the timer, the 1.25 would be lost.
    EXPECT_EQ(s.stopTimer("reward"), 3250);
    EXPECT_EQ(s.stopTimer("reward"), 0);  // stopped timers are forgotten
    EXPECT_EQ(s.stopTimer("never"), 0);

    s.startTimer("b");
    clock.seconds = 32.0;
    s.pauseTimer("b");
    // Started at 31.25 and paused at 32.0, so 0.75 seconds counts; stopping does not need a resume
    // first.
    EXPECT_EQ(s.stopTimer("b"), 750);  // stopped while paused
}

TEST(AnalyticsService, RemoteValuesBecomeReadyAfterTheDelayWithTheFileValues) {
    auto dir = scratch("remote");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // service reads it. The members cover a text, a text that is not a number, a number and an
    // array.
    std::ofstream(dir / "remote.json") << R"({"show_ad": "0", "in_startlv": "4x", "in_played": 2, "bad": [1]})";
    FakeClock clock;
    auto o = options(dir, &clock);
    o.remoteFile = dir / "remote.json";
    o.remoteDelaySeconds = 0.5;
    testing_support::LogCapture log;
    AnalyticsService s(o);
    int notices = 0;
    // The readiness check inside the callback pins the order: the ready state is set before
    // listeners are told, so they can read values straight away.
    s.addRemoteConfigsListener([&] {
        ++notices;
        EXPECT_TRUE(s.isRemoteConfigsReady());
    });
    s.update();
    EXPECT_FALSE(s.isRemoteConfigsReady());  // not before initialise
    s.initialise();
    EXPECT_EQ(s.getRemoteConfigsValueAsString("show_ad", "1"), "1");  // not ready: the fallback
    clock.seconds = 0.4;
    s.update();
    EXPECT_FALSE(s.isRemoteConfigsReady());
    // The delay counts from initialise() at clock 0, so 0.4 is too early and exactly 0.5 is
    // enough.
    clock.seconds = 0.5;
    s.update();
    ASSERT_TRUE(s.isRemoteConfigsReady());
    // A further update after readiness must not notify again, hence the single notice.
    s.update();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(s.getRemoteConfigsValueAsString("show_ad", "1"), "0");
    EXPECT_EQ(s.getRemoteConfigsValueAsString("in_startlv", "3"), "4x");
    // The number 2 in the file comes back as the text "2", while the array is refused with a log
    // line and its key acts as missing.
    EXPECT_EQ(s.getRemoteConfigsValueAsString("in_played", "1"), "2");
    EXPECT_EQ(s.getRemoteConfigsValueAsString("missing", "fb"), "fb");
    EXPECT_EQ(s.getRemoteConfigsValueAsString("bad", "fb"), "fb");
    EXPECT_TRUE(log.contains("remote value bad is not a text"));
}

TEST(AnalyticsService, ABrokenRemoteFileIsLoggedAndTheConfigurationIsEmpty) {
    auto dir = scratch("remote-broken");
    std::ofstream(dir / "remote.json") << "[1, 2";
    FakeClock clock;
    auto o = options(dir, &clock);
    o.remoteFile = dir / "remote.json";
    testing_support::LogCapture log;
    AnalyticsService s(o);
    s.initialise();
    clock.seconds = 1.0;
    s.update();
    // Readiness still arrives with a broken file, so code waiting for it is not held up; each
    // lookup then gives the caller's fallback.
    EXPECT_TRUE(s.isRemoteConfigsReady());
    EXPECT_EQ(s.getRemoteConfigsValueAsString("show_ad", "1"), "1");
    EXPECT_TRUE(log.contains("are not a JSON object"));
}

TEST(AnalyticsService, SettingsGiveTheGameKeyAndTheSecretIsNeverLogged) {
    auto dir = scratch("settings");
    {
        testing_support::LogCapture log;
        AnalyticsService s(options(dir));
        s.initialise();
        EXPECT_TRUE(log.contains("no settings file"));
        EXPECT_TRUE(log.contains("events stay local"));
        EXPECT_TRUE(s.gameKey().empty());
    }
    std::ofstream(dir / "analytics.json") << R"({"gameKey": "gk-123", "secretKey": "very-secret-value"})";
    {
        testing_support::LogCapture log;
        TraceLines trace;
        AnalyticsService s(options(dir));
        s.initialise();
        // A second initialise() must be harmless, and its log lines are searched for the secret as
        // well.
        s.initialise();
        EXPECT_EQ(s.gameKey(), "gk-123");
        EXPECT_TRUE(log.contains("gk-123"));
        for (const auto& l : log.lines())
            EXPECT_EQ(l.text.find("very-secret-value"), std::string::npos) << l.text;
    }
    // A key of the wrong type counts as no key, so the service stays local just as it does without
    // a settings file.
    std::ofstream(dir / "analytics.json") << R"({"gameKey": 5})";
    testing_support::LogCapture log;
    AnalyticsService s(options(dir));
    s.initialise();
    EXPECT_TRUE(log.contains("events stay local"));
    EXPECT_TRUE(s.gameKey().empty());
}

namespace {
// Sends one design event every frame.
class Sender : public engine::Component {
public:
    // Must be set before the first frame, because onUpdate uses it without a check, and the
    // service must still exist when the object is destroyed.
    AnalyticsService* service = nullptr;
    int sent = 0;

protected:
    void onUpdate() override { service->addDesignEvent("frame:" + std::to_string(++sent)); }
    void onDestroy() override { service->addDesignEvent("sender:gone"); }
};
}  // namespace

TEST(AnalyticsSystem, EachFramesEventsAreInTheStoreWhenTheFrameEnds) {
    auto dir = scratch("system");
    testing_support::SceneTestContext ctx;
    AnalyticsService s(options(dir));
    services::AnalyticsSystem system(s);
    // Hooks the system into the world's frame, which is what flushes the service; this test never
    // calls flush() itself.
    engine::SystemRegistration registration(ctx.world(), system);
    engine::GameObject* o = ctx.world().createObject("Sender");
    Sender* sender = o->addComponent<Sender>();
    sender->service = &s;
    ctx.frames(1);
    EXPECT_EQ(s.store().readAll().size(), 1u);
    EXPECT_EQ(s.pendingCount(), 0u);
    ctx.frames(2);
    EXPECT_EQ(s.store().readAll().size(), 3u);
    ctx.world().destroy(o);  // an event sent during deferred destruction belongs to the same frame
    ctx.frames(1);
    auto all = s.store().readAll();
    // Three events were stored before, and destroy() is deferred, so the object still updates once
    // in its last frame and then sends its farewell: 3 + 1 + 1 = 5. The flush must therefore run
    // after the destruction step, or the last event would wait a frame.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.back().fields, R"({"event":"design","id":"sender:gone"})");
}
