/*
 * Runs the remote configuration service with no URL, on a clock the tests move by hand, and checks
 * how profiles are read, when continuations run and what state a fetch leaves behind. A profile
 * text is parsed into the outcome, latency and values that a fetch will give, and Clocked builds a
 * service from it. Calls on the service queue their work, and Clocked::advance moves the time and
 * runs the update that carries out what is due. New values therefore show up only after a fetch,
 * enough time for its latency, an activation and one more update.
 */
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "services/remoteconfig/RemoteConfigProfile.h"
#include "services/remoteconfig/RemoteConfigService.h"

using namespace services;

namespace {

// A service on a hand-driven clock.
struct Clocked {
    // The clock function holds `this`, so a Clocked must stay where it was built; a copy or move
    // would leave the service reading the old object's time. The fixed start makes absolute times
    // exact: the start plus `t`.
    explicit Clocked(RemoteConfigProfile profile = {}) {
        RemoteConfigServiceOptions o;
        o.profile = std::move(profile);
        o.realTime = [this] { return t; };
        o.startEpochSeconds = 1767225600.0;  // 2026-01-01 00:00:00 UTC
        service.emplace(std::move(o));
    }
    // With 0.0 it runs what is already due and leaves the time alone, which is how the tests
    // deliver continuations that have no latency.
    void advance(double seconds) {
        t += seconds;
        service->update();
    }
    double t = 0.0;
    std::optional<RemoteConfigService> service;
};

// A bad text fails the test but lets it go on with a plain profile. Tests of refused texts call
// parse() directly instead.
RemoteConfigProfile profileOf(std::string_view text) {
    std::string error;
    auto p = RemoteConfigProfile::parse(text, error);
    EXPECT_TRUE(p) << error;
    return p.value_or(RemoteConfigProfile{});
}

}  // namespace

TEST(RemoteConfigProfile, ReadsEveryMemberAndKeepsNonStringValuesAsJsonText) {
    auto p = profileOf(R"({"dependency":"unavailable_other","fetch":"throttled","latency_ms":1500,
        "throttle_ms":2000,"values":{"ad_banner":"{\"default\":\"a2\"}","ad_inter":{"default":"a1"}}})");
    EXPECT_EQ(p.dependency, DependencyStatus::UnavailableOther);
    // Pins the number behind the name, so adding or reordering enumerators ahead of it fails here.
    EXPECT_EQ(static_cast<int>(p.dependency), 7);
    EXPECT_EQ(p.fetch, FetchOutcome::Throttled);
    // The text gives milliseconds and the profile holds seconds: 1500 becomes 1.5.
    EXPECT_DOUBLE_EQ(p.latencySeconds, 1.5);
    EXPECT_DOUBLE_EQ(p.throttleSeconds, 2.0);
    EXPECT_EQ(p.values.at("ad_banner"), R"({"default":"a2"})");
    // The object is written back as compact JSON text, so it reads just like a value that was sent
    // as a string.
    EXPECT_EQ(p.values.at("ad_inter"), R"({"default":"a1"})");
}

// Each text has one fault: a top level that is no object, a cut-off document, an unknown name, a
// wrong type, a negative time, and values given as a list. A refusal must also fill in the error
// text.
TEST(RemoteConfigProfile, RefusesBadMembers) {
    for (const char* text :
         {"[]", "{", R"({"dependency":"maybe"})", R"({"fetch":3})", R"({"latency_ms":-1})", R"({"values":[1]})"}) {
        std::string error;
        EXPECT_FALSE(RemoteConfigProfile::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(RemoteConfigProfile, PlainProfileIsAvailableAndSucceedsWithNoValues) {
    RemoteConfigProfile p;
    EXPECT_EQ(p.dependency, DependencyStatus::Available);
    EXPECT_EQ(p.fetch, FetchOutcome::Success);
    EXPECT_TRUE(p.values.empty());
}

TEST(RemoteConfigService, ContinuationsNeverRunInsideTheCall) {
    Clocked c;
    std::optional<DependencyStatus> status;
    bool defaultsIn = false;
    c.service->checkAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    c.service->setDefaultsAsync({{"k", "v"}}, [&] { defaultsIn = true; });
    EXPECT_FALSE(status);
    EXPECT_FALSE(defaultsIn);
    // The defaults themselves wait for the update too, not just their continuation.
    EXPECT_EQ(c.service->getString("k"), "");
    c.advance(0.0);
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_TRUE(defaultsIn);
    EXPECT_EQ(c.service->getString("k"), "v");
    EXPECT_EQ(c.service->getString("missing"), "");
}

TEST(RemoteConfigService, SuccessfulFetchAnswersAfterTheLatencyAndNeedsActivation) {
    Clocked c(profileOf(R"({"latency_ms":500,"values":{"ad_banner":"server"}})"));
    c.service->setDefaultsAsync({{"ad_banner", "default"}}, {});
    c.advance(0.0);
    std::optional<FetchTaskStatus> done;
    c.service->fetchAsync(0.0, [&](FetchTaskStatus s) { done = s; });
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Pending);
    // 0.4 s of the 0.5 s latency have passed, so nothing may be answered yet; the next 0.1 s makes
    // it due.
    c.advance(0.4);
    EXPECT_FALSE(done);
    c.advance(0.1);
    ASSERT_EQ(done, FetchTaskStatus::Completed);
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Success);
    // The time of the answer and not of the request: the start plus the 0.5 s on the clock.
    EXPECT_DOUBLE_EQ(c.service->info().fetchTime, 1767225600.5);
    EXPECT_EQ(c.service->getString("ad_banner"), "default");  // not active yet
    std::optional<bool> changed;
    c.service->activateAsync([&](bool b) { changed = b; });
    // Activation is queued like the other calls, so the default still shows until the next update.
    EXPECT_EQ(c.service->getString("ad_banner"), "default");
    c.advance(0.0);
    EXPECT_EQ(changed, true);
    EXPECT_EQ(c.service->getString("ad_banner"), "server");
}

// Only the throttled and failed outcomes set a reason of their own; the other three leave Invalid.
// A pending outcome is the odd one, as its task completes while the last fetch still reads as
// pending.
TEST(RemoteConfigService, EachOutcomeSetsTaskAndLastFetchState) {
    struct Case {
        const char* fetch;
        FetchTaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    const Case cases[] = {
        {"failure", FetchTaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"throttled", FetchTaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {"pending", FetchTaskStatus::Completed, LastFetchStatus::Pending, FetchFailureReason::Invalid},
        {"cancelled", FetchTaskStatus::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Invalid},
        {"faulted", FetchTaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Invalid},
    };
    for (const Case& k : cases) {
        // The latency of 0 lets a single update without any time passing finish each case. The
        // 30000 ms throttle shows only in the throttled one, as an end time 30 s after the start.
        Clocked c(profileOf(std::string(R"({"latency_ms":0,"throttle_ms":30000,"values":{"x":"y"},"fetch":")") +
                            k.fetch + "\"}"));
        std::optional<FetchTaskStatus> done;
        c.service->fetchAsync(0.0, [&](FetchTaskStatus s) { done = s; });
        c.advance(0.0);
        EXPECT_EQ(done, k.task) << k.fetch;
        EXPECT_EQ(c.service->info().lastFetchStatus, k.status) << k.fetch;
        EXPECT_EQ(c.service->info().lastFetchFailureReason, k.reason) << k.fetch;
        c.service->activateAsync();
        c.advance(0.0);
        EXPECT_EQ(c.service->getString("x"), "") << k.fetch << ": a failed fetch brings no values";
        if (k.reason == FetchFailureReason::Throttled) {
            EXPECT_DOUBLE_EQ(c.service->info().throttledEndTime, 1767225600.0 + 30.0);
            EXPECT_EQ(RemoteConfigService::formatTime(c.service->info().throttledEndTime), "2026-01-01 00:00:30");
        }
    }
}

TEST(RemoteConfigService, CacheExpiryAnswersFromTheLastFetchWithoutAskingTheServer) {
    Clocked c(profileOf(R"({"latency_ms":1000,"values":{"x":"y"}})"));
    int done = 0;
    c.service->fetchAsync(0.0, [&](FetchTaskStatus) { ++done; });
    c.advance(1.0);
    ASSERT_EQ(done, 1);
    double first = c.service->info().fetchTime;
    c.advance(5.0);
    // The last fetch ended at 1 s and it is now 6 s, so its age of 5 s is well within 3600 s. The
    // answer comes at once and the stored fetch time does not move.
    c.service->fetchAsync(3600.0, [&](FetchTaskStatus) { ++done; });
    c.advance(0.0);  // no latency: the cache answers
    EXPECT_EQ(done, 2);
    EXPECT_DOUBLE_EQ(c.service->info().fetchTime, first);
    c.service->fetchAsync(0.0, [&](FetchTaskStatus) { ++done; });  // expiry zero asks the server again
    // The real fetch has its latency of 1 s again, so the count stays at 2 here and reaches 3
    // after the next second.
    c.advance(0.0);
    EXPECT_EQ(done, 2);
    c.advance(1.0);
    EXPECT_EQ(done, 3);
    EXPECT_GT(c.service->info().fetchTime, first);
}

// An update runs what was queued before it began. Without that rule, a continuation that keeps
// scheduling another could hold a single frame for ever.
TEST(RemoteConfigService, ContinuationScheduledByAContinuationWaitsForTheNextUpdate) {
    Clocked c;
    std::vector<std::string> order;
    c.service->setDefaultsAsync({}, [&] {
        order.push_back("defaults");
        c.service->activateAsync([&](bool) { order.push_back("activated"); });
    });
    c.advance(0.0);
    EXPECT_EQ(order, std::vector<std::string>{"defaults"});
    c.advance(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"defaults", "activated"}));
}

TEST(RemoteConfigService, VendorEventsAreKeptAndTraced) {
    Clocked c;
    std::vector<std::string> lines;
    engine::Trace::setListener([&](const engine::TraceRecord& r, const std::string&) {
        if (r.kind() == "vendor") lines.push_back(r.fields());
    });
    c.service->logEvent("[vem]init ads");
    c.service->logEvent("local ad config");
    // The listener refers to the local `lines`, so it has to be removed before this function ends.
    // Doing it ahead of the checks also covers an early return by the ASSERT.
    engine::Trace::setListener({});
    EXPECT_EQ(c.service->loggedEvents(), (std::vector<std::string>{"[vem]init ads", "local ad config"}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"[vem]init ads")"), std::string::npos) << lines[0];
}

TEST(RemoteConfigService, ALongRunKeepsOnlyTheLatestVendorEvents) {
    Clocked c;
    const std::size_t kept = RemoteConfigService::kKeptEvents;
    // Numbering starts at 0, so the last event is number 10 * kept + 2, the one the final loop
    // expects at the end of the list.
    for (std::size_t i = 0; i < 10 * kept + 3; ++i)
        c.service->logEvent("event " + std::to_string(i));
    const auto& events = c.service->loggedEvents();
    ASSERT_GE(events.size(), kept);
    // The list may grow to twice the kept number, so the service need not trim on each call;
    // callers can count on at least the latest `kept` events but not on an exact size.
    EXPECT_LE(events.size(), 2 * kept);
    for (std::size_t k = 0; k < kept; ++k)  // the latest ones, in order, the last one last
        EXPECT_EQ(events[events.size() - 1 - k], "event " + std::to_string(10 * kept + 2 - k));
}

// The registered pointer refers to a local object, so the destructor has to clear it; otherwise
// instance() would hand out a dangling pointer.
TEST(RemoteConfigService, InstanceIsRemovedWhenTheServiceGoes) {
    {
        RemoteConfigService s;
        RemoteConfigService::setInstance(&s);
        EXPECT_EQ(RemoteConfigService::instance(), &s);
    }
    EXPECT_EQ(RemoteConfigService::instance(), nullptr);
}
