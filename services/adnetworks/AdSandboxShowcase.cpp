/*
 * Loads one ad through the simulated SDK's classes and shows it a set time later. onStart()
 * creates the single ad object that format asks for and starts its load; the loaded event stores
 * the time, and onUpdate() waits from there before it shows whichever object exists.
 */
#include "services/adnetworks/AdSandboxShowcase.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "services/adnetworks/AdmobBannerView.h"
#include "services/adnetworks/AdmobInterstitialAd.h"
#include "services/adnetworks/AdmobRewardedAd.h"
#include "services/adnetworks/AdmobSdk.h"

namespace services {

void AdSandboxShowcase::onStart() {
    // The handler holds a reference it can test, not a bare this, because the answer may come
    // after the component is gone.
    auto loaded = [ref = refAs(this)] {
        if (AdSandboxShowcase* self = ref.get()) self->m_loadedAt = self->world().time().realTime();
    };
    if (format == "banner" || format == "bigbanner") {
        const AdmobAdSize size = format == "banner" ? AdmobAdSize::AnchoredAdaptiveFullWidth(AdmobSdk::ScreenWidthDp())
                                                    : AdmobAdSize::MediumRectangle();
        m_banner = AdmobBannerView::Create(unit, size, AdmobAdPosition::Bottom);
        m_banner->OnAdLoaded = loaded;
        m_banner->Hide();  // shown after the delay
        m_banner->LoadAd();
    } else if (format == "rewarded") {
        m_rewarded = AdmobRewardedAd::Create(unit);
        m_rewarded->OnAdLoaded = loaded;
        m_rewarded->LoadAd();
    } else {
        m_interstitial = AdmobInterstitialAd::Create(unit);
        m_interstitial->OnAdLoaded = loaded;
        m_interstitial->LoadAd();
    }
}

void AdSandboxShowcase::onUpdate() {
    // m_loadedAt stays at -1 until a load fills, so a failed load shows nothing. Loaded at 10.4
    // with a delay of 2, the ad shows in the first update from 12.4 on.
    if (m_shown || m_loadedAt < 0.0 || world().time().realTime() - m_loadedAt < delay) return;
    m_shown = true;
    if (m_banner) m_banner->Show();
    if (m_interstitial) m_interstitial->Show();
    if (m_rewarded) m_rewarded->Show();
}

void AdSandboxShowcase::Bind(engine::TypeRegistry& registry) {
    registry.component<AdSandboxShowcase>("AdSandboxShowcase")
        .field("format", &AdSandboxShowcase::format)
        .field("unit", &AdSandboxShowcase::unit)
        .field("delay", &AdSandboxShowcase::delay);
}

void registerAdSandboxTypes() { AdSandboxShowcase::Bind(engine::TypeRegistry::instance()); }

}  // namespace services
