// The analytics uploader against a loopback collector: signed batches, backoff, resends under
// the same key, and events marked sent only after a 2xx.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "services/analytics/AnalyticsEventStore.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsUploader.h"
#include "services/http/HmacSignature.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

using services::AnalyticsEventStore;
using services::AnalyticsUploader;
using services::AnalyticsUploaderOptions;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackReply;
using testing_support::LoopbackRequest;

namespace {

using Clock = std::chrono::steady_clock;
// The collector computes its expected signature from this same constant, and the tests search
// bodies, headers and log lines for its text, so it has to be a string that could not turn up
// there by chance.
constexpr const char* kSecret = "s3cr3t-never-on-the-wire";

// The process id keeps runs at the same time apart, and the wipe clears what an earlier process
// with the same id left behind. A second call with the same name in one process deletes the first
// call's files.
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("twofold-upload-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A store holding `count` design events.
std::filesystem::path storeWith(const std::filesystem::path& dir, int count) {
    auto store = AnalyticsEventStore::open(dir);
    std::vector<AnalyticsEventStore::Event> events;
    // The "id" written into the JSON is a string such as "e3"; the integer ids that the collector
    // gathers are a separate member beside "fields".
    for (int i = 1; i <= count; ++i)
        events.push_back(
            {"session-1", i, i * 0.5, "design", R"({"event":"design","id":"e)" + std::to_string(i) + "\"}"});
    EXPECT_TRUE(store->append(events));
    return store->filePath();
}

// The batch size of 4 fixes the counts in the tests below: 10 events travel as 4, 4 and 2, and 6
// events as 4 and 2. A change here means new numbers there.
AnalyticsUploaderOptions optionsFor(const std::filesystem::path& storeFile, const std::string& url) {
    AnalyticsUploaderOptions o;
    o.storeFile = storeFile;
    o.url = url;
    o.gameKey = "gk-1";
    o.secret = kSecret;
    o.batchSize = 4;
    o.timeoutSeconds = 5.0;
    return o;
}

// Checks the signature like the reference collector; remembers every batch it accepted.
struct Collector {
    // The signature is checked first and over the raw body, byte for byte, so parsing and writing
    // the JSON again on either side would break the match.
    LoopbackReply check(const LoopbackRequest& r) {
        if (r.header("x-twofold-signature") != "sha256=" + services::hmacSha256Hex(kSecret, r.body))
            return {401, {}, R"({"error":"bad signature"})", false};
        // The batch name inside the signed body must equal the idempotency key in the header,
        // which ties the unsigned header to the signed content.
        auto doc = nlohmann::json::parse(r.body);
        if (doc["batch"] != r.header("idempotency-key") || r.header("x-twofold-game-key") != "gk-1")
            return {400, {}, "", false};
        // insert() reports false for a key seen before, so a resent batch adds no ids. It still
        // gets the 200 below, since the uploader needs a 2xx to mark the events sent.
        if (keys.insert(r.header("idempotency-key")).second) {
            for (const auto& e : doc["events"])
                ids.push_back(e["id"].get<int>());
        }
        return {200, {}, R"({"stored":1})", false};
    }
    std::set<std::string> keys;
    // Kept in order of arrival and not sorted, so comparing it with 1, 2, 3... checks the sending
    // order as well as the absence of gaps and repeats.
    std::vector<int> ids;
};

// Polls every 5 ms. The condition is tested before the deadline, so one that came true during the
// last sleep still counts as met.
bool waitFor(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

// Ten events in batches of 4 bring the unsent count from 10 to 6, then 2, then 0, and the fourth
// call finds nothing to send.
TEST(AnalyticsUploader, SendsSignedBatchesAndMarksEachSentAfterA2xx) {
    auto dir = scratch("signed");
    auto file = storeWith(dir, 10);
    Collector collector;
    LoopbackHttpServer server([&](const LoopbackRequest& r) { return collector.check(r); });
    AnalyticsUploader u(optionsFor(file, server.url("/events")));
    EXPECT_EQ(AnalyticsUploader::unsentCount(file), 10);
    EXPECT_EQ(u.uploadOnce(), AnalyticsUploader::Step::Sent);
    EXPECT_EQ(AnalyticsUploader::unsentCount(file), 6);
    EXPECT_EQ(u.uploadOnce(), AnalyticsUploader::Step::Sent);
    EXPECT_EQ(u.uploadOnce(), AnalyticsUploader::Step::Sent);
    EXPECT_EQ(u.uploadOnce(), AnalyticsUploader::Step::Nothing);
    EXPECT_EQ(AnalyticsUploader::unsentCount(file), 0);
    EXPECT_EQ(collector.ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Three batches must carry three different keys; a repeated key would make the collector drop
    // the later batch as a duplicate.
    EXPECT_EQ(collector.keys.size(), 3u);
    EXPECT_EQ(u.stats().eventsSent, 10);
    // The signature may be derived from the secret, but the secret's own text must appear in no
    // body and no header value.
    for (const LoopbackRequest& r : server.requests()) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/events");
        EXPECT_EQ(r.body.find(kSecret), std::string::npos);
        for (const auto& [name, value] : r.headers)
            EXPECT_EQ(value.find(kSecret), std::string::npos) << name;
        auto doc = nlohmann::json::parse(r.body);
        EXPECT_EQ(doc["events"][0]["fields"]["event"], "design");  // the fields travel as an object
    }
    // Events written later go in a new batch.
    {
        // The store is opened again on the same directory while the uploader lives on. Its
        // numbering carries on too: after ten events, the late one arrives as id 11.
        auto store = AnalyticsEventStore::open(dir);
        store->append({{"session-2", 1, 0.0, "design", R"({"event":"design","id":"late"})"}});
    }
    EXPECT_EQ(u.uploadOnce(), AnalyticsUploader::Step::Sent);
    EXPECT_EQ(collector.ids.back(), 11);
}

// Plays three answers to the same batch: a refusal, a stored batch whose answer is lost, and a
// success. From the uploader's side the first two look alike, as neither brings a 2xx.
TEST(AnalyticsUploader, ARefusedOrLostAnswerResendsTheSameBatchUnderTheSameKey) {
    auto dir = scratch("resend");
    auto file = storeWith(dir, 6);
    Collector collector;
    int calls = 0;
    LoopbackHttpServer server([&](const LoopbackRequest& r) {
        ++calls;
        if (calls == 1) return LoopbackReply{401, {}, "", false};  // e.g. the keys were being rotated
        if (calls == 2) {
            // Registers the key and ids 1 to 4 now, so the third request takes the collector's
            // duplicate path and the ids are not listed twice.
            collector.check(r);  // stored, but the answer never arrives
            return LoopbackReply{0, {}, "", true};
        }
        return collector.check(r);
    });
    auto o = optionsFor(file, server.url());
    // The hung second answer ends only through this limit, so a short one keeps the test quick.
    o.timeoutSeconds = 0.5;
    AnalyticsUploader u(o);
    std::string why;
    EXPECT_EQ(u.uploadOnce(&why), AnalyticsUploader::Step::Failed);
    EXPECT_EQ(why, "HTTP 401");
    EXPECT_EQ(u.uploadOnce(&why), AnalyticsUploader::Step::Failed);
    EXPECT_NE(why.find("timeout"), std::string::npos) << why;
    // Still all 6, although the collector already holds four of them: without an answer the
    // uploader cannot know that and must not mark them.
    EXPECT_EQ(AnalyticsUploader::unsentCount(file), 6);
    EXPECT_EQ(u.uploadOnce(), AnalyticsUploader::Step::Sent);  // the collector drops it by its key
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("idempotency-key"), requests[2].header("idempotency-key"));
    // The body has to stay the same along with the key. If later events were added to a resent
    // batch, the collector would drop them unread because it knows the key.
    EXPECT_EQ(requests[0].body, requests[2].body);
    EXPECT_EQ(AnalyticsUploader::unsentCount(file), 2);
    // A new uploader (the next start) carries on after the confirmed batch.
    AnalyticsUploader next(optionsFor(file, server.url()));
    // Progress is read from the store file, not from the first uploader's memory, so the new one
    // begins with events 5 and 6.
    EXPECT_EQ(next.uploadOnce(), AnalyticsUploader::Step::Sent);
    EXPECT_EQ(collector.ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// The wait is the first wait doubled for each further failure: 9 failures give 1 * 2^8 = 256 s,
// and a tenth would give 512 s, which the ceiling cuts to 300 s. The case of 1000 failures checks
// that so many doublings still end at the ceiling.
TEST(AnalyticsUploader, BackoffDoublesUpToItsCeiling) {
    struct Case {
        int failures;
        double wait;
    };
    for (Case k : {Case{0, 0.0}, Case{1, 1.0}, Case{2, 2.0}, Case{3, 4.0}, Case{8, 128.0}, Case{9, 256.0},
                   Case{10, 300.0}, Case{1000, 300.0}})
        EXPECT_DOUBLE_EQ(AnalyticsUploader::backoffSeconds(k.failures, 1.0, 300.0), k.wait) << k.failures;
}

TEST(AnalyticsUploader, InTheBackgroundAServerErrorIsRetriedWithGrowingWaitsUntilItGoesThrough) {
    auto dir = scratch("backoff");
    auto file = storeWith(dir, 3);
    Collector collector;
    std::vector<Clock::time_point> at;
    LoopbackHttpServer server([&](const LoopbackRequest& r) {
        // The time is noted before the answer is chosen, so refused requests count too. The first
        // three get a 500 and the fourth reaches the collector.
        at.push_back(Clock::now());
        if (at.size() <= 3) return LoopbackReply{500, {}, "", false};
        return collector.check(r);
    });
    auto o = optionsFor(file, server.url());
    o.backoffFirstSeconds = 0.1;
    o.backoffMaxSeconds = 10.0;
    testing_support::LogCapture log;
    AnalyticsUploader u(o);
    u.start();
    ASSERT_TRUE(waitFor([&] { return AnalyticsUploader::unsentCount(file) == 0; }));
    // Stopped before the times and statistics are read, so that no background upload changes them
    // meanwhile.
    u.stop();
    ASSERT_EQ(at.size(), 4u);
    // gap(1) is the time between the first and second request, hence the first wait. Just lower
    // bounds are checked, as a busy machine can stretch a gap by any amount.
    auto gap = [&](size_t i) { return std::chrono::duration<double>(at[i] - at[i - 1]).count(); };
    // Waits of 0.1, 0.2 and 0.4 s, each shortened by at most half by the jitter.
    EXPECT_GE(gap(1), 0.05);
    EXPECT_GE(gap(2), 0.1);
    EXPECT_GE(gap(3), 0.2);
    EXPECT_EQ(collector.ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(u.stats().failures, 3);
    EXPECT_TRUE(log.contains("failed (HTTP 500); next try in"));
    EXPECT_TRUE(log.contains("go through again"));
}

TEST(AnalyticsUploader, TheServiceUploadsInTheBackgroundAndStopsWithoutWaitingOnAHungCollector) {
    auto dir = scratch("service");
    std::ofstream(dir / "analytics.json") << R"({"gameKey": "gk-1", "secretKey": ")" << kSecret << R"("})";
    // Atomic because the test changes it while the server whose handler reads it is still running.
    std::atomic<bool> hang{true};
    Collector collector;
    LoopbackHttpServer server([&](const LoopbackRequest& r) {
        if (hang) return LoopbackReply{0, {}, "", true};
        return collector.check(r);
    });
    testing_support::LogCapture log;
    {
        services::AnalyticsServiceOptions o;
        o.dataDir = dir;
        // The query part must reach no log line: the loop over the log looks for it, and the
        // expected start line names the URL without it.
        o.uploadUrl = server.url("/collect?token=abc");
        // Much longer than the test should take, so a service that waited out its hung upload
        // would hold the test up for half a minute.
        o.upload.timeoutSeconds = 30.0;
        o.upload.batchSize = 2;
        o.realTime = [] { return 0.0; };
        o.gameTime = [] { return 0.0; };
        services::AnalyticsService s(o);
        s.initialise();
        ASSERT_NE(s.uploader(), nullptr);
        for (int i = 0; i < 5; ++i)
            s.addDesignEvent("e" + std::to_string(i));
        const auto start = Clock::now();
        s.flush();  // the store's write, then a wake: never the network
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
        // Makes sure that a request has reached the server before the scope ends, so the service
        // is destroyed in the middle of an upload and not before one began.
        ASSERT_TRUE(waitFor([&] { return !server.requests().empty(); }));
        // The service goes while its upload hangs: the exchange is abandoned, nothing waits for the timeout.
    }
    for (const auto& l : log.lines()) {
        EXPECT_EQ(l.text.find(kSecret), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("token=abc"), std::string::npos) << l.text;
    }
    EXPECT_TRUE(log.contains("uploading events to " + server.url("/collect")));
    // The events of the abandoned request count as unsent again, together with those not yet
    // tried.
    EXPECT_EQ(AnalyticsUploader::unsentCount(dir / AnalyticsEventStore::kFileName), 5);
    // The next run sends what the first could not.
    hang = false;
    services::AnalyticsServiceOptions o;
    o.dataDir = dir;
    o.uploadUrl = server.url("/collect");
    o.realTime = [] { return 0.0; };
    o.gameTime = [] { return 0.0; };
    services::AnalyticsService again(o);
    again.initialise();
    ASSERT_TRUE(waitFor([&] { return AnalyticsUploader::unsentCount(dir / AnalyticsEventStore::kFileName) == 0; }));
    // While `hang` was set the handler did not call the collector, so these five ids come from the
    // second run alone.
    EXPECT_EQ(collector.ids.size(), 5u);
}
