#pragma once
// A test-scene component that shows one ad of the first network's sandbox straight through its
// SDK, with no game code in between: it loads the unit and shows it `delay` seconds (real time)
// after it loaded. The scene Scene/AdSandboxTest uses it to put an interstitial overlay and the
// banner strip on the window.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace services {

class AdmobBannerView;
class AdmobInterstitialAd;
class AdmobRewardedAd;

class AdSandboxShowcase : public engine::Component {
public:
    /// Registers the type with its template fields (the folder's registration call collects it).
    static void Bind(engine::TypeRegistry& registry);

    /// "interstitial", "rewarded", "banner" or "bigbanner" (set with the scene).
    std::string format = "interstitial";
    /// The unit to load (set with the scene).
    std::string unit = "showcase";
    /// Real seconds from the load to the show (set with the scene).
    float delay = 0.0f;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    std::shared_ptr<AdmobBannerView> m_banner;
    std::shared_ptr<AdmobInterstitialAd> m_interstitial;
    std::shared_ptr<AdmobRewardedAd> m_rewarded;
    double m_loadedAt = -1.0;
    bool m_shown = false;
};

/// Registers the folder's components: the test-scene component.
void registerAdSandboxTypes();

}  // namespace services
