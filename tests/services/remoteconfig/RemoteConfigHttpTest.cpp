// The remote-configuration service over real HTTP, against a loopback server.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "services/remoteconfig/RemoteConfigService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace services;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackReply;
using testing_support::LoopbackRequest;

namespace {

using Clock = std::chrono::steady_clock;

// The wipe matters within one run as well: the outcome test calls this with the same name for each
// case, and a cache file left by one case would spoil the next.
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-rc-http-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Covers both forms of value: "ad_banner" is a string that itself holds JSON, while "in_startlv"
// is a bare number.
constexpr const char* kDocument = R"({"ad_banner": "{\"default\": \"a2,a1\"}", "in_startlv": 4})";

// A service fetching from `url`, polled like the frame loop polls it.
struct HttpConfig {
    HttpConfig(const std::string& url, const std::filesystem::path& dir, double timeoutSeconds = 5.0) {
        RemoteConfigServiceOptions o;
        o.url = url;
        o.cacheFile = dir / RemoteConfigSettings::kCacheFileName;
        o.timeoutSeconds = timeoutSeconds;
        // Differs from the 120 s that the test servers send in Retry-After, so the throttle test
        // can tell the server's time from this setting.
        o.profile.throttleSeconds = 30.0;
        service.emplace(std::move(o));
    }
    // Starts a fetch and runs frames until its continuation ran; the longest frame is kept.
    FetchTaskStatus fetch(double cacheExpiry = 0.0) {
        // Filled by the continuation, which runs from update() inside runUntil and not from
        // fetchAsync itself.
        std::optional<FetchTaskStatus> got;
        service->fetchAsync(cacheExpiry, [&](FetchTaskStatus s) { got = s; });
        return runUntil(got);
    }
    // Runs frames until `got` is set or 10 s have passed. After a time-out it returns Cancelled,
    // but the failed expectation before that return keeps a test that hopes for Cancelled from
    // passing by accident.
    FetchTaskStatus runUntil(std::optional<FetchTaskStatus>& got) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!got && Clock::now() < deadline) {
            auto start = Clock::now();
            service->update();
            // Times update() alone, without the 2 ms sleep, so a large value means that the
            // service itself blocked the frame.
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(got) << "the fetch never ended";
        return got.value_or(FetchTaskStatus::Cancelled);
    }
    // The continuation is queued, so it needs one update() to run; this frame is not counted in
    // longestFrame.
    void activate() {
        bool done = false;
        service->activateAsync([&](bool) { done = true; });
        service->update();
        EXPECT_TRUE(done);
    }
    // An optional, so that the options can be filled in before the service is built and a test can
    // destroy it early with reset().
    std::optional<RemoteConfigService> service;
    double longestFrame = 0.0;  // seconds
};

}  // namespace

// The first request carries no ETag and gets the whole document; the second sends the stored one
// and gets an empty 304. The values seen after that can come only from the first answer.
TEST(RemoteConfigHttp, FetchesTheDocumentThenAnUnchangedOneCostsA304WithoutBody) {
    auto dir = scratch("etag");
    LoopbackHttpServer server([](const LoopbackRequest& r) {
        // The quotes are part of the ETag, so the client has to send the header back exactly as it
        // came, not stripped.
        if (r.header("if-none-match") == "\"v1\"") return LoopbackReply{304, {{"ETag", "\"v1\""}}, "", false};
        return LoopbackReply{200, {{"ETag", "\"v1\""}, {"Content-Type", "application/json"}}, kDocument, false};
    });
    HttpConfig c(server.url("/config.json"), dir);
    EXPECT_EQ(c.fetch(), FetchTaskStatus::Completed);
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_GT(c.service->info().fetchTime, 0.0);
    c.activate();
    // The outer JSON string is decoded once: its escaped quotes become plain ones and the inner
    // JSON stays text for the caller to parse.
    EXPECT_EQ(c.service->getString("ad_banner"), R"({"default": "a2,a1"})");
    EXPECT_EQ(c.service->getString("in_startlv"), "4");  // a number is kept as its JSON text
    EXPECT_EQ(c.service->etag(), "\"v1\"");

    // The second fetch sends the ETag and keeps the values on the 304.
    EXPECT_EQ(c.fetch(), FetchTaskStatus::Completed);
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Success);
    c.activate();
    EXPECT_EQ(c.service->getString("ad_banner"), R"({"default": "a2,a1"})");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("if-none-match"), "");
    EXPECT_EQ(requests[1].header("if-none-match"), "\"v1\"");
    EXPECT_EQ(requests[1].path, "/config.json");
    // Checked after both fetches, since the longest frame is kept across them.
    EXPECT_LT(c.longestFrame, 0.05) << "a frame waited on the network";

    // A fetch younger than the cache expiry does not ask the server.
    EXPECT_EQ(c.fetch(3600.0), FetchTaskStatus::Completed);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(RemoteConfigHttp, AChangedDocumentReplacesTheCacheAndTheCacheServesAnOfflineStart) {
    auto dir = scratch("offline");
    // The handler holds this and the body by reference, so assigning new values between two
    // fetches acts like publishing a new document.
    std::string etag = "\"a\"";
    std::string body = kDocument;
    {
        LoopbackHttpServer server([&](const LoopbackRequest& r) {
            // The second fetch still sends "a" while the server now has "b", so the comparison
            // fails and the full new document goes out.
            if (r.header("if-none-match") == etag) return LoopbackReply{304, {{"ETag", etag}}, "", false};
            return LoopbackReply{200, {{"ETag", etag}}, body, false};
        });
        HttpConfig c(server.url(), dir);
        EXPECT_EQ(c.fetch(), FetchTaskStatus::Completed);
        etag = "\"b\"";
        body = R"({"ad_banner": "changed"})";
        EXPECT_EQ(c.fetch(), FetchTaskStatus::Completed);  // the ETag no longer holds: a whole answer
        c.activate();
        EXPECT_EQ(c.service->getString("ad_banner"), "changed");
        // A new document replaces the old values as a whole; merging them would have left the 4
        // from the first one here.
        EXPECT_EQ(c.service->getString("in_startlv"), "");  // gone from the new document
    }
    // The server is gone: the next start answers with the cached values before and after its fetch fails.
    testing_support::LogCapture log;
    HttpConfig offline("http://127.0.0.1:9/unreachable", dir, 2.0);
    // Read before any fetch or activation, so the cached values must be active as soon as the
    // service is built.
    EXPECT_EQ(offline.service->getString("ad_banner"), "changed");
    EXPECT_EQ(offline.fetch(), FetchTaskStatus::Faulted);
    EXPECT_EQ(offline.service->info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(offline.service->info().lastFetchFailureReason, FetchFailureReason::Error);
    // Activating after a failed fetch must neither clear nor replace the values in use.
    offline.activate();
    EXPECT_EQ(offline.service->getString("ad_banner"), "changed");
    EXPECT_TRUE(log.contains("the last values stay"));

    // A damaged cache is ignored with a line, not trusted.
    std::ofstream(dir / RemoteConfigSettings::kCacheFileName) << "{ half a docu";
    // Has to be in place before the service is built, because no fetch or update follows that
    // could log the line later.
    testing_support::LogCapture log2;
    HttpConfig damaged("http://127.0.0.1:9/", dir);
    EXPECT_EQ(damaged.service->getString("ad_banner"), "");
    EXPECT_TRUE(log2.contains("is damaged"));
}

// Each row pairs one server reply with the task state, the stored state, the reason and a piece of
// the log line. HTTP 500 and 404 read as Error, a 200 with an unusable body or an endless redirect
// as Invalid, and a 429 as Throttled.
TEST(RemoteConfigHttp, TransportResultsMapToTheServiceOutcomes) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        FetchTaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
        const char* logLine;
    };
    const Case cases[] = {
        {"server error",
         {500, {}, "oops", false},
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         "answered HTTP 500"},
        {"not found",
         {404, {}, "", false},
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         "answered HTTP 404"},
        {"not JSON",
         {200, {}, "<html>captive portal</html>", false},
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Invalid,
         "is not a JSON object"},
        {"JSON but not an object",
         {200, {}, "[1,2]", false},
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Invalid,
         "is not a JSON object"},
        {"throttled",
         {429, {{"Retry-After", "120"}}, "", false},
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         "not asked again before"},
        {"redirect loop",
         {302, {{"Location", "/loop"}}, "", false},
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Invalid,
         "redirects in a loop"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto dir = scratch("outcome");
        LoopbackHttpServer server([&](const LoopbackRequest&) { return k.reply; });
        testing_support::LogCapture log;
        // The path matters for the redirect case, whose Location names this same path, so
        // following it leads straight back. The handler ignores the path, so the other cases are
        // not affected.
        HttpConfig c(server.url("/loop"), dir);
        EXPECT_EQ(c.fetch(), k.task);
        EXPECT_EQ(c.service->info().lastFetchStatus, k.status);
        EXPECT_EQ(c.service->info().lastFetchFailureReason, k.reason);
        EXPECT_TRUE(log.contains(k.logLine));
        // Nothing may be cached from a failed fetch; otherwise a captive portal's page, for
        // instance, could be read back at the next start.
        EXPECT_FALSE(std::filesystem::exists(dir / RemoteConfigSettings::kCacheFileName));
        c.activate();
        EXPECT_EQ(c.service->getString("ad_banner"), "");
    }
}

TEST(RemoteConfigHttp, AThrottledServerIsNotAskedAgainBeforeTheTimeItNamed) {
    auto dir = scratch("throttle");
    LoopbackHttpServer server([](const LoopbackRequest&) {
        return LoopbackReply{429, {{"Retry-After", "120"}}, "", false};
    });
    HttpConfig c(server.url(), dir);
    // Taken before the request. The service adds the 120 s at some moment after this, which the
    // tolerance of 2 s allows for.
    const double before = c.service->now();
    EXPECT_EQ(c.fetch(), FetchTaskStatus::Faulted);
    EXPECT_NEAR(c.service->info().throttledEndTime, before + 120.0, 2.0);
    // With an expiry of 0 the cache cannot answer, so this second failure comes from the throttle.
    // The request count of 1 shows that it was decided without the network.
    EXPECT_EQ(c.fetch(), FetchTaskStatus::Faulted);
    EXPECT_EQ(c.service->info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(RemoteConfigHttp, AServerThatNeverAnswersTimesOutWhileEveryFrameGoesOn) {
    auto dir = scratch("timeout");
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply{0, {}, "", true}; });
    HttpConfig c(server.url(), dir, 0.5);
    std::optional<FetchTaskStatus> first, second;
    const auto start = Clock::now();
    // Both fetches are started before any update(), so the first is sure to be in flight when the
    // second arrives.
    c.service->fetchAsync(0.0, [&](FetchTaskStatus s) { first = s; });
    // A second fetch while the first waits ends at once, and the last fetch reads as pending.
    c.service->fetchAsync(0.0, [&](FetchTaskStatus s) { second = s; });
    // The second task completes although no data came; callers have to look at lastFetchStatus,
    // which still reads Pending, to learn that nothing was fetched.
    EXPECT_EQ(c.runUntil(second), FetchTaskStatus::Completed);
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_TRUE(c.service->fetchInFlight());
    testing_support::LogCapture log;
    EXPECT_EQ(c.runUntil(first), FetchTaskStatus::Faulted);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    // Slightly under the 0.5 s limit to leave room for timer slack. The upper bound of 5 s shows
    // that the limit given here ended the fetch, not the longer default of HttpConfig.
    EXPECT_GE(took, 0.45);
    EXPECT_LT(took, 5.0);
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(c.service->info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(log.contains("timeout"));
    EXPECT_LT(c.longestFrame, 0.05) << "a frame waited on the network";
}

TEST(RemoteConfigHttp, ACancelledFetchEndsCancelledAndAServiceThatGoesMidFetchDoesNotWait) {
    auto dir = scratch("cancel");
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply{0, {}, "", true}; });
    // The limit of 30 s lies beyond the 10 s that runUntil waits, so the fetch can end in time
    // only through the cancellation.
    HttpConfig c(server.url(), dir, 30.0);
    std::optional<FetchTaskStatus> got;
    c.service->fetchAsync(0.0, [&](FetchTaskStatus s) { got = s; });
    c.service->cancelFetch();
    EXPECT_EQ(c.runUntil(got), FetchTaskStatus::Cancelled);
    EXPECT_EQ(c.service->info().lastFetchStatus, LastFetchStatus::Failure);

    // Declared outside the service's life, so it can still be read after the service is gone. It
    // must stay false: a continuation that ran during destruction could touch objects already
    // being taken down.
    bool called = false;
    c.service->fetchAsync(0.0, [&](FetchTaskStatus) { called = true; });
    const auto start = Clock::now();
    // Destroys the service with its request still hanging. Waiting for the transfer would take up
    // to 30 s and break the 3 s bound.
    c.service.reset();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
    EXPECT_FALSE(called);
}

// Tries a missing file, a good one and one with a wrong type in turn. The first and last both give
// an empty URL, but the last also has to leave a log line.
TEST(RemoteConfigHttp, SettingsFileGivesTheUrlAndABadOneIsIgnored) {
    auto dir = scratch("settings");
    EXPECT_EQ(RemoteConfigSettings::load(dir).url, "");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before load() reads it.
    std::ofstream(dir / RemoteConfigSettings::kFileName) << R"({"url": "https://config.example/twofold.json"})";
    EXPECT_EQ(RemoteConfigSettings::load(dir).url, "https://config.example/twofold.json");
    // A number is refused here and not turned into the text "5", unlike the configuration values,
    // where a number is kept as its JSON text.
    std::ofstream(dir / RemoteConfigSettings::kFileName) << R"({"url": 5})";
    testing_support::LogCapture log;
    EXPECT_EQ(RemoteConfigSettings::load(dir).url, "");
    EXPECT_TRUE(log.contains("is ignored"));
}
