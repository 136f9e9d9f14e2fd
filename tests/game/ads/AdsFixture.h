#pragma once
// A running world with a device, the ad manager over scripted networks, and optionally the
// remote-configuration and analytics services. Each network answers every show call as its
// `reply` says; SDK events can be raised from another thread as real SDKs do.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/GameStatics.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsRemoteConfig.h"
#include "game/ads/Logger.h"
#include "game/ads/ToastMessage.h"
#include "services/analytics/AnalyticsService.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/remoteconfig/RemoteConfigSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

class ScriptedNetwork : public AdBase {
public:
    enum class Reply { Fail, Succeed, Reward, Silent, SucceedFromThread };
    struct Call {
        AdType type;
        int idIdx;
        std::int64_t frame;
    };

    explicit ScriptedNetwork(::Advertiser ad) : m_ad(ad) {}

    ::Advertiser Advertiser() const override { return m_ad; }
    void InitSdkParams() override { ++sdkParams; }
    engine::Routine Init() override { return startUp(); }

    bool ShowBigBanner(std::shared_ptr<AdTask> task) override { return serve(AdType::BigBanner, task, -1); }
    bool ShowBanner(std::shared_ptr<AdTask> task, int idIdx) override { return serve(AdType::Banner, task, idIdx); }
    bool ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) override {
        return serve(AdType::Interstitial, task, idIdx);
    }
    bool ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) override {
        return serve(AdType::RewardedVideo, task, idIdx);
    }
    bool ShowRewardedInterstitialAd(std::shared_ptr<AdTask> task, int idIdx) override {
        return serve(AdType::RewardedInterstitial, task, idIdx);
    }
    void HideBanner() override { ++bannerHides; }
    bool IsRewardedVideoReady(AdPlacement) override { return rewardedReady; }
    void OnDestroy() override { ++destroyed; }
    void ForgetTask(const AdTask& task) override {
        if (held.get() == &task) forgotten = std::move(held);
    }

    /// The network's SDK answers now, through the task the adapter keeps (as real adapters do
    /// from their SDK events): nothing happens when the adapter no longer keeps one.
    void answer(Reply r) {
        if (!held) return;
        std::shared_ptr<AdTask> task = std::move(held);
        if (r == Reply::Fail) task->ReqNextAd();
        if (r == Reply::Succeed) task->OnAdCompletedSuccess(m_ad);
    }
    /// The network reports the held task's ad open.
    void open() {
        if (held) held->ReportActivity();
    }

    Reply reply = Reply::Fail;
    bool rewardedReady = false;
    std::vector<Call> calls;
    std::shared_ptr<AdTask> held;       // the task a silent network keeps
    std::shared_ptr<AdTask> forgotten;  // the task the walk told it to forget
    std::thread sdkThread;              // where SucceedFromThread raises its event
    int sdkParams = 0;
    int initSteps = 0;
    int bannerHides = 0;
    int destroyed = 0;

private:
    engine::Routine startUp() {
        ++initSteps;
        co_await engine::nextFrame();
        ++initSteps;
    }
    bool serve(AdType type, const std::shared_ptr<AdTask>& task, int idIdx) {
        calls.push_back({type, idIdx, engine::World::current().time().frameCount()});
        switch (reply) {
            case Reply::Fail:
                task->ReqNextAd();
                return false;
            case Reply::Succeed:
                task->OnAdCompletedSuccess(m_ad);
                return true;
            case Reply::Reward:
                task->OnAdCompletedSuccess(true, m_ad);
                return true;
            case Reply::Silent:
                held = task;
                return true;
            case Reply::SucceedFromThread: {
                held = task;
                ::Advertiser ad = m_ad;
                sdkThread = std::thread([task, ad] {
                    // The SDK's own thread: hand the event to the main loop, as adapters do.
                    AdEventQueue::post([task, ad] { task->OnAdCompletedSuccess(ad); });
                });
                return true;
            }
        }
        return false;
    }
    ::Advertiser m_ad;
};

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GGame::GameStatics::Reset();
        Logger::Enable = true;  // the tests read the advertising log
        Ads::AdapterFactories() = {network(Advertiser::AdMob), network(Advertiser::FBAd), network(Advertiser::UnityAd)};
        services::AnalyticsServiceOptions ao;
        ao.remoteDelaySeconds = 0.0;
        analytics = std::make_unique<services::AnalyticsService>(ao);
        services::AnalyticsService::setInstance(analytics.get());
        useDevice("desktop", "US");
    }
    void TearDown() override {
        for (auto& [ad, net] : nets) {
            if (net->sdkThread.joinable()) net->sdkThread.join();
        }
        Ads::AdapterFactories().clear();
        Logger::Enable = false;
    }

    /// The device the game runs on: "desktop", "android" or "ios", and a country ("" for none).
    void useDevice(const std::string& platform, const std::string& country) {
        if (device) ctx.world().removeSystem(&*device);
        engine::DeviceOptions o;
        o.platform = platform;
        o.country = country;
        device.emplace(o);
        ctx.world().addSystem(&*device);
    }

    /// Installs the remote-configuration service with this profile text.
    services::RemoteConfigService& useRemoteConfig(std::string_view profileText = "{}") {
        std::string error;
        auto profile = services::RemoteConfigProfile::parse(profileText, error);
        EXPECT_TRUE(profile) << error;
        services::RemoteConfigServiceOptions o;
        o.profile = profile.value_or(services::RemoteConfigProfile{});
        o.startEpochSeconds = 1767225600.0;  // 2026-01-01 00:00:00 UTC
        if (remoteSystem) ctx.world().removeSystem(remoteSystem.get());
        remote = std::make_unique<services::RemoteConfigService>(o);
        services::RemoteConfigService::setInstance(remote.get());
        remoteSystem = std::make_unique<services::RemoteConfigSystem>(*remote);
        ctx.world().addSystem(remoteSystem.get());
        return *remote;
    }

    /// Makes the analytics service's remote values these (key → text) and ready.
    void useAnalyticsRemote(const std::string& json) {
        auto file = ctx.assetRoot() / "analytics-remote.json";
        std::ofstream(file) << json;
        services::AnalyticsServiceOptions ao;
        ao.remoteDelaySeconds = 0.0;
        ao.remoteFile = file;
        analytics = std::make_unique<services::AnalyticsService>(ao);
        services::AnalyticsService::setInstance(analytics.get());
        analytics->initialise();
        analytics->update();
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
    /// Every network live (nothing in adDisabled) and nothing removed from the banner orders.
    static void allNetworks(Ads& ads) {
        ads.adDisabled.clear();
        ads.bannerDisabled.clear();
    }

    ScriptedNetwork& net(Advertiser ad) { return *nets.at(ad); }

    /// Result of one request, with the frame in which it arrived.
    struct Result {
        bool succ = false;
        bool reward = false;
        Advertiser ad = Advertiser::UnityAd;
        std::int64_t frame = 0;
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
    /// Frames run until the result arrived (at most `limit`); -1 when it never did.
    int framesUntil(const Result& r, int limit = 50) {
        for (int i = 1; i <= limit; ++i) {
            ctx.frames(1);
            if (r.count > 0) return i;
        }
        return -1;
    }

    // Declared before the world so that they outlive it: its objects talk to them to the end.
    std::map<Advertiser, std::shared_ptr<ScriptedNetwork>> nets;
    std::unique_ptr<services::AnalyticsService> analytics;
    std::unique_ptr<services::RemoteConfigService> remote;
    std::unique_ptr<services::RemoteConfigSystem> remoteSystem;
    std::optional<engine::Device> device;
    testing_support::LogCapture log;
    testing_support::SceneTestContext ctx;

private:
    Ads::AdapterFactory network(Advertiser ad) {
        return [this, ad] {
            auto n = std::make_shared<ScriptedNetwork>(ad);
            nets[ad] = n;
            return n;
        };
    }
};

/// The "ad" records of the trace while it lives (their fields without frame and time).
class AdTrace {
public:
    explicit AdTrace(std::string kind = "ad") : m_kind(std::move(kind)) {
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() != m_kind) return;
            const std::string& f = r.fields();
            lines.push_back(f.rfind(',', 0) == 0 ? f.substr(1) : f);
        });
    }
    ~AdTrace() { engine::Trace::setListener({}); }
    std::vector<std::string> lines;

private:
    std::string m_kind;
};
