/*
 * Puts a loaded banner on the screen through the presenter or, when there is none, lets the
 * sandbox simulate the tap. Show hands over the size and the click step and queues the impression;
 * disposal and destruction both take the banner down by its id. The screen figures come from
 * static functions of the first network's SDK, which need no installed instance.
 */
#include "services/adnetworks/FbAdView.h"

#include "services/adnetworks/AdPresenter.h"
#include "services/adnetworks/AdmobSdk.h"
#include "services/adnetworks/FbAdSdk.h"

namespace services {
namespace {

// Banner ids of the second network stay clear of the first network's.
int g_nextViewId = 1 << 20;

}  // namespace

std::shared_ptr<FbAdView> FbAdView::Create(std::string placementId, int height) {
    return std::shared_ptr<FbAdView>(new FbAdView(std::move(placementId), height));
}

FbAdView::FbAdView(std::string placementId, int height)
    : FbAdObject(std::move(placementId)), m_height(height), m_id(g_nextViewId++) {}

FbAdView::~FbAdView() {
    // Covers a view that is dropped without Dispose.
    if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(m_id);
}

bool FbAdView::Show() {
    FbAdSdk* sdk = FbAdSdk::instance();
    // Tests loaded() and not IsValid(), so a banner does not expire and showing it does not use up
    // the load.
    if (!sdk || !loaded()) return false;
    // A repeated Show succeeds without a second impression.
    if (m_shown) return true;
    m_shown = true;
    auto click = step("didClick", [this] {
        if (DidClick) DidClick();
    });
    if (AdPresenter* p = AdSandbox::presenter()) {
        const float scale = AdmobSdk::DeviceScale();
        // On a 540-pixel screen the scale is 1.5: 360 units become 540 pixels, and a height of 50
        // becomes 75.
        p->showBanner(m_id, FbAdSdk::kNetwork, placementId(),
                      static_cast<int>(static_cast<float>(AdmobSdk::ScreenWidthDp()) * scale),
                      static_cast<int>(static_cast<float>(m_height) * scale), click);
    } else if (sdk->sandbox().rule(placementId()).viewer == AdViewer::Tap) {
        sdk->sandbox().after(1.0, click);
    }
    sdk->sandbox().after(0.0, step("willLogImpression", [this] {
                             if (WillLogImpression) WillLogImpression();
                         }));
    return true;
}

void FbAdView::Dispose() {
    FbAdObject::Dispose();
    m_shown = false;
    if (AdPresenter* p = AdSandbox::presenter()) p->hideBanner(m_id);
}

}  // namespace services
