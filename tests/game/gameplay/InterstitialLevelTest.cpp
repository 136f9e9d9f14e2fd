// The first network's interstitial names in its analytics the level being played, not the
// profile's level number: a level replayed from the hall is reported as itself. The real main
// scene, the real ad manager over the first network's sandbox on an Android phone, and the
// analytics stand-in.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "game/ads/AdMob.h"
#include "game/ads/Ads.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/MainScreen.h"
#include "game/screens/UIManager.h"
#include "services/adnetworks/AdNetworks.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/game/gameplay/ControllerWorld.h"

TEST(InterstitialLevel, AnInterstitialDuringAReplayFromTheHallNamesTheReplayedLevel) {
    std::vector<std::string> design;
    services::AnalyticsServiceOptions ao;
    ao.remoteDelaySeconds = 0.0;
    services::AnalyticsService analytics(ao);
    services::AnalyticsService::setInstance(&analytics);
    std::vector<Ads::AdapterFactory> saved = Ads::AdapterFactories();
    Ads::AdapterFactories() = {[] { return std::make_shared<AdMob>(); }};
    {
        ControllerWorld w(8);
        engine::Trace::setListener([&](const engine::TraceRecord& r, const std::string&) {
            if (r.kind() == "analytics" && r.fields().find("inter:show") != std::string::npos)
                design.push_back(r.fields());
        });
        engine::DeviceOptions d;
        d.platform = "android";
        d.country = "US";
        engine::Device device(d);
        w.world().addSystem(&device);
        services::AdNetworks networks(w.world(), services::AdSandboxProfile{}, 3, true);
        engine::GameObject* o = w.world().createObject("Ads");
        Ads* ads = o->addComponent<Ads>();
        w.seconds(3.0);  // the first interstitial has loaded

        w.play().EnterHallState();
        UIManager::Instance()->MainScreen->OnClickLevel(5);
        w.seconds(0.5);
        ASSERT_EQ(w.play().CurrentLevel, 5);
        ads->ShowInterstitial([](bool, bool, Advertiser) {});
        w.seconds(1.0);  // the ad opens
        engine::Trace::setListener({});
        w.world().shutdown();
        w.world().removeSystem(&device);
    }
    Ads::AdapterFactories() = saved;
    services::AnalyticsService::setInstance(nullptr);
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0], R"(,"event":"design","id":"inter:show:AdmobSandboxAdapter")");
    EXPECT_EQ(design[1], R"(,"event":"design","id":"inter:show:5:AdmobSandboxAdapter")");
}
