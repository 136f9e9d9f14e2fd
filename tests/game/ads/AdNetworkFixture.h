#pragma once
// The real ad manager over the three network adapters and their sandbox SDKs, in a running world
// on an Android device, with the analytics service, and recorders of the "sdk" and "analytics"
// records of the trace.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/GameStatics.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsRemoteConfig.h"
#include "game/ads/FBAd.h"
#include "game/ads/Logger.h"
#include "game/ads/UnityAd.h"
#include "services/adnetworks/AdNetworks.h"
#include "services/adnetworks/AdmobSdk.h"
#include "services/adnetworks/UnityAdsSdk.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

class AdNetworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GGame::GameStatics::Reset();
        Logger::Enable = true;  // the tests read the advertising log
        services::AnalyticsServiceOptions ao;
        ao.remoteDelaySeconds = 0.0;
        analytics = std::make_unique<services::AnalyticsService>(ao);
        services::AnalyticsService::setInstance(analytics.get());
        engine::DeviceOptions d;
        d.platform = "android";
        d.country = "US";
        device.emplace(d);
        ctx.world().addSystem(&*device);
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() == "sdk") sdk.push_back(r.fields());
            if (r.kind() == "analytics") events.push_back(r.fields());
        });
        Ads::AdapterFactories() = {
            [this] {
                admob = std::make_shared<AdMob>();
                if (setUpAdmob) setUpAdmob(*admob);
                return admob;
            },
            [this] {
                fb = std::make_shared<FBAd>();
                if (setUpFb) setUpFb(*fb);
                return fb;
            },
            [this] {
                unity = std::make_shared<UnityAd>();
                if (setUpUnity) setUpUnity(*unity);
                return unity;
            },
        };
    }
    void TearDown() override {
        // The stand-ins leave while the world still runs: they take their frame system with them.
        networks.reset();
        engine::Trace::setListener({});
        Ads::AdapterFactories().clear();
        Logger::Enable = false;
    }

    /// The networks under this profile text.
    void useSandbox(std::string_view profileText = "{}") {
        std::string error;
        auto profile = services::AdSandboxProfile::parse(profileText, error);
        ASSERT_TRUE(profile) << error;
        networks = std::make_unique<services::AdNetworks>(ctx.world(), *profile, 3, true);
    }
    /// The manager, after `configure` has set its fixed lists; it starts at once.
    Ads& makeAds(const std::function<void(Ads&)>& configure = {}) {
        engine::GameObject* o = ctx.world().createObject("Ads");
        o->setActive(false);
        Ads* ads = o->addComponent<Ads>();
        if (configure) configure(*ads);
        o->setActive(true);
        return *ads;
    }

    /// One request's result, with the frame in which it arrived.
    struct Result {
        bool succ = false;
        bool reward = false;
        Advertiser ad = Advertiser::UnityAd;
        std::int64_t frame = -1;
        std::thread::id thread;
        int count = 0;
    };
    AdCallback recorder(Result& r) {
        return [this, &r](bool succ, bool reward, Advertiser ad) {
            r.succ = succ;
            r.reward = reward;
            r.ad = ad;
            r.frame = ctx.world().time().frameCount();
            r.thread = std::this_thread::get_id();
            ++r.count;
        };
    }
    /// A task of the real mediation for one adapter, as the manager would start it.
    std::shared_ptr<AdTask> task(AdType type, Result& r, AdPlacement placement = AdPlacement::Banner) {
        auto t = std::make_shared<AdTask>(type, std::make_shared<std::vector<AdShow>>(), recorder(r));
        t->Placement = placement;
        return t;
    }
    /// Runs frames until `r` arrived (at most `limit` frames); the frames it took, or -1.
    int framesUntil(const Result& r, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            ctx.frames(1);
            if (r.count > 0) return i;
        }
        return -1;
    }
    /// Runs frames until an "sdk" record containing `fragment` was traced; false after `limit`.
    bool untilSdk(std::string_view fragment, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (countOf(sdk, fragment) > 0) return true;
            ctx.frames(1);
        }
        return countOf(sdk, fragment) > 0;
    }
    /// Runs frames until the SDK raised `event`; whether its handling then waits in the hand-over
    /// queue for the next frame (as events from the network's own thread must).
    bool handedOverToMainLoop(std::string_view event, int limit = 600) {
        const std::string fragment = "\"event\":\"" + std::string(event) + "\"";
        for (int i = 0; i < limit && countOf(sdk, fragment) == 0; ++i)
            ctx.frames(1);
        return countOf(sdk, fragment) > 0 && AdEventQueue::pendingCount() > 0;
    }
    static int countOf(const std::vector<std::string>& lines, std::string_view fragment) {
        int n = 0;
        for (const std::string& s : lines)
            n += s.find(fragment) != std::string::npos;
        return n;
    }

    // Declared before the world so that they outlive it: its objects talk to them to the end.
    std::unique_ptr<services::AnalyticsService> analytics;
    std::optional<engine::Device> device;
    std::unique_ptr<services::AdNetworks> networks;
    std::shared_ptr<AdMob> admob;
    std::shared_ptr<FBAd> fb;
    std::shared_ptr<UnityAd> unity;
    std::function<void(AdMob&)> setUpAdmob;
    std::function<void(FBAd&)> setUpFb;
    std::function<void(UnityAd&)> setUpUnity;
    std::vector<std::string> sdk;     // fields of the "sdk" records
    std::vector<std::string> events;  // fields of the "analytics" records
    testing_support::LogCapture log;
    testing_support::SceneTestContext ctx;
};
