/*
 * Keeps one medium-rectangle banner loaded but hidden and answers each show request at once from
 * its state. A loaded banner is shown and reported as success; otherwise a load is started for a
 * later request and the task goes on to the next network. m_loaded says whether the current view
 * has an ad, m_show whether it may be visible. Init comes before RequestBanner, which must run on
 * the main thread because it records its caller as that thread. The object must be owned by a
 * shared pointer, or its events are dropped.
 */
#include "game/ads/Admob_BigBanner.h"

#include <thread>

#include "engine/core/Log.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"
#include "services/analytics/AnalyticsService.h"

namespace {

constexpr const char* kPlacement = "BigBanner";

void adEvent(services::AdAction action) {
    if (auto* s = services::AnalyticsService::instance())
        s->addAdEvent(action, services::AdType::Banner, "admob", kPlacement);
}

}  // namespace

void Admob_BigBanner::Init(AdMob* ad, std::string id) {
    admob = ad;
    unitid_banner = std::move(id);
    m_loaded = false;
    m_show = false;
}

void Admob_BigBanner::RequestBanner() {
    if (unitid_banner.empty()) return;
    engine::Log::info("RequestBanner Big");
    if (bannerView) bannerView->Destroy();
    bannerView = services::AdmobBannerView::Create(unitid_banner, services::AdmobAdSize::MediumRectangle(),
                                                   services::AdmobAdPosition::Bottom);
    // Falls together with the old view; otherwise ShowBanner would show the new view while it is
    // still empty and report success.
    m_loaded = false;
    // Events may come from the network's own thread: they are handled in the main loop.
    const std::thread::id mainThread = std::this_thread::get_id();
    // The view stores the handlers, so a shared pointer captured in them would make the view keep
    // itself alive.
    std::weak_ptr<services::AdmobBannerView> view = bannerView;
    std::weak_ptr<Admob_BigBanner> self = weak_from_this();
    auto onMain = [self, mainThread, view](auto handler) {
        return [self, mainThread, view, handler](auto&&... args) {
            // The arguments are copied, since the handler may run after the network's event call
            // has returned.
            auto run = [self, view, handler, args...] {
                // A replaced view's late events are not this banner's any more.
                auto me = self.lock();
                if (me && view.lock() && view.lock() == me->bannerView) ((*me).*handler)(args...);
            };
            runOnMainThread(mainThread, run);
        };
    };
    bannerView->OnAdLoaded = onMain(&Admob_BigBanner::HandleAdLoaded);
    bannerView->OnAdFailedToLoad = onMain(&Admob_BigBanner::HandleAdFailedToLoad);
    bannerView->OnAdOpening = onMain(&Admob_BigBanner::HandleAdOpened);
    bannerView->OnAdClosed = onMain(&Admob_BigBanner::HandleAdClosed);
    bannerView->OnAdLeavingApplication = onMain(&Admob_BigBanner::HandleAdLeavingApplication);
    // The load starts after the handlers are attached, so an early answer is not missed.
    bannerView->LoadAd();
    bannerView->Hide();
}

void Admob_BigBanner::ShowBanner(const std::shared_ptr<AdTask>& task) {
    engine::Log::info("ShowBanner Big");
    // Stays false when nothing is loaded: the task moves on to another network, and a banner
    // arriving later must not appear by itself.
    m_show = false;
    if (bannerView) {
        bannerView->Hide();
        if (m_loaded) {
            m_show = true;
            bannerView->Show();
            if (task) task->OnAdCompletedSuccess(Advertiser::AdMob);
            return;
        }
    }
    RequestBanner();
    if (task) task->ReqNextAd();
}

// The view and m_loaded are kept, so the next ShowBanner can show the same ad without a new load.
void Admob_BigBanner::HideBanner() {
    m_show = false;
    if (bannerView) bannerView->Hide();
}

bool Admob_BigBanner::IsReady() {
    engine::Log::info(std::string(bannerView ? "AdmobBannerView" : "null") + "   " + (m_loaded ? "True" : "False"));
    return bannerView && m_loaded;
}

void Admob_BigBanner::OnDestroy() {
    if (bannerView) bannerView->Destroy();
}

void Admob_BigBanner::HandleAdLoaded() {
    m_loaded = true;
    engine::Log::info("HandleAdLoaded event received");
    Logger::Log("ShowBanner-done:BigBanner");
    // A load event for a banner already on screen finds m_show true and leaves it visible.
    if (!m_show && bannerView) bannerView->Hide();
    Logger::Log("admob-showbanner");
    adEvent(services::AdAction::Loaded);
    adEvent(services::AdAction::Show);
}

void Admob_BigBanner::HandleAdFailedToLoad(const std::string& message) {
    engine::Log::info("HandleFailedToReceiveAd event received with message: " + message);
    if (!Ads::LimitBannerEvent) adEvent(services::AdAction::FailedShow);
    // The next ShowBanner then builds a fresh view and loads again, instead of showing the failed
    // one.
    m_loaded = false;
    engine::Log::info("HandleFailedToReceiveAd event received with message: " + message);
}

void Admob_BigBanner::HandleAdOpened() {
    engine::Log::info("HandleAdOpened event received");
    adEvent(services::AdAction::Clicked);
}

void Admob_BigBanner::HandleAdClosed() { engine::Log::info("HandleAdClosed event received"); }

void Admob_BigBanner::HandleAdLeavingApplication() { engine::Log::info("HandleAdLeavingApplication event received"); }
