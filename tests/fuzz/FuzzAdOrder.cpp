// Ad order strings ("a1,a2,f1,f2,u"): the ad manager turns any text into entries of live networks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/AdBase.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"

namespace {

// A network that starts and answers nothing: only the order matters here.
class QuietNetwork : public AdBase {
public:
    explicit QuietNetwork(::Advertiser ad) : m_ad(ad) {}
    ::Advertiser Advertiser() const override { return m_ad; }
    void InitSdkParams() override {}
    engine::Routine Init() override { co_return; }

private:
    ::Advertiser m_ad;
};

struct Fixture {
    engine::World world;
    engine::Device device;
    Ads* ads = nullptr;
    Fixture() {
        Logger::Enable = false;
        engine::Log::setEcho(false);
        world.addSystem(&device);
        for (::Advertiser a : {Advertiser::AdMob, Advertiser::FBAd, Advertiser::UnityAd}) {
            Ads::AdapterFactories().push_back([a] { return std::make_shared<QuietNetwork>(a); });
        }
        engine::GameObject* o = world.createObject("Ads");
        o->setActive(false);
        ads = o->addComponent<Ads>();
        ads->adDisabled.clear();
        ads->bannerDisabled.clear();
        o->setActive(true);
        world.runFrame(1.0 / 60.0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture* f = new Fixture();  // lives for the whole run, as the game's manager does
    std::string_view text(reinterpret_cast<const char*>(data), size);
    f->ads->ParseCfg(text);
    for (const AdShow& e : f->ads->Tmp()) {
        if (!e.AdBase.lock() || e.IdIdx < 0) __builtin_trap();
    }
    (void)Ads::RenderEntries(f->ads->Tmp());
    return 0;
}
