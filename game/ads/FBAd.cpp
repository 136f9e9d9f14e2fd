/*
 * Connects one network's SDK objects to the ad manager's tasks. Init creates the interstitials and
 * rewarded videos ahead of time, while ShowBanner creates a view per request. Each Show method
 * stores the task in the member for its format, and the SDK handlers later report to whatever task
 * that member holds. An interstitial or rewarded video that is not ready sends the task on with
 * ReqNextAd at once; a banner's outcome arrives only through its load handlers.
 */
#include "game/ads/FBAd.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"
#include "game/ads/UIBanner.h"
#include "services/analytics/AnalyticsService.h"

namespace {

using services::AdAction;

void adEvent(AdAction action, services::AdType type, const std::string& id) {
    // Without an analytics service the event is dropped.
    if (auto* s = services::AnalyticsService::instance()) s->addAdEvent(action, type, FBAd::Name, id);
}

const engine::GameObject* managerObject() { return Ads::Instance() ? &Ads::Instance()->gameObject() : nullptr; }

float randomWait() { return engine::World::current().random().range(1.0f, 2.5f); }

}  // namespace

// The constructing thread is remembered and handed to every onMain wrapper as the main thread, so
// the adapter has to be created there.
FBAd::FBAd() : m_mainThread(std::this_thread::get_id()) {}

void FBAd::RegisterAdapter() {
    // A second call must not push a second factory, or the manager's list would hold this adapter
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    Ads::AdapterFactories().push_back([] { return std::make_shared<FBAd>(); });
}

bool FBAd::isAndroid() const {
    engine::World* w = engine::World::currentOrNull();
    engine::Device* d = w ? w->findSystem<engine::Device>() : nullptr;
    // The world's device decides when there is one; before a world or device exists, the native
    // platform answers.
    return d ? d->isAndroid() : engine::nativePlatform() == engine::Platform::Android;
}

void FBAd::InitSdkParams() {
    // On other platforms the lists stay as they were; with no ids, no interstitial is created and
    // ShowBanner passes its task on.
    if (!isAndroid()) return;
    id_banners = {""};
    id_interstitials = {""};
}

std::string FBAd::GetPlacementId(AdPlacement placement, int idx) const {
    const std::vector<std::string>* list = nullptr;
    if (placement == AdPlacement::Interstitial) {
        list = &id_interstitials;
    } else if (placement == AdPlacement::Banner) {
        list = &id_banners;
    } else if (auto it = rewardIds.find(placement); it != rewardIds.end()) {
        list = &it->second;
    }
    if (!list || idx < 0 || idx >= static_cast<int>(list->size())) return "";
    return (*list)[static_cast<std::size_t>(idx)];
}

// ---------------------------------------------------------------- start-up

engine::Routine FBAd::Init() {
    // LoadInterstitial walks the list that InitInterstitial fills, so the order matters.
    InitInterstitial();
    LoadInterstitial();
    co_await engine::waitSeconds(randomWait());
    // Iterates over its own copy, because the routine suspends inside the loop and the manager's
    // list could change or go away meanwhile.
    const std::vector<AdPlacement> placements =
        Ads::Instance() ? Ads::Instance()->rewardedVideoPlacements : std::vector<AdPlacement>{};
    for (AdPlacement p : placements) {
        auto ids = rewardIds.find(p);
        // A placement without ids gets no entry in rewards; ShowRewardedVideo then passes its task
        // on and IsRewardedVideoReady answers false.
        if (ids == rewardIds.end()) continue;
        rewards[p] = InitRewardedVideoOne(p, ids->second);
        co_await engine::waitSeconds(randomWait());
    }
    co_await engine::nextFrame();
}

// ---------------------------------------------------------------- interstitials

void FBAd::InitInterstitial() {
    // Starting from an empty list keeps position i here equal to position i in id_interstitials,
    // which LoadInterstitial and ShowInterstitial rely on.
    interstitialAds.clear();
    for (const std::string& id : id_interstitials) {
        auto ad = services::FbInterstitialAd::Create(id);
        ad->Register(managerObject());
        ad->DidLoad = onMain([id](FBAd&) {
            Logger::Log("Interstitial ad loaded.");
            adEvent(AdAction::Loaded, services::AdType::Interstitial, id);
        });
        ad->DidFailWithError = onMain<std::string>([](FBAd&, const std::string& error) {
            Logger::Log("Interstitial ad failed to load with error: " + error);
        });
        ad->WillLogImpression = onMain([](FBAd& me) {
            if (me.m_interstitialTask) me.m_interstitialTask->ReportActivity();
            Logger::Log("Interstitial ad logged impression.");
        });
        ad->DidClick = onMain([id](FBAd&) {
            Logger::Log("Interstitial ad clicked.");
            adEvent(AdAction::Clicked, services::AdType::Interstitial, id);
        });
        // Closing completes the task first and then loads again, so an ad can be ready for the
        // next request.
        ad->DidClose = onMain([](FBAd& me) {
            Logger::Log("Interstitial ad closed.");
            if (me.m_interstitialTask) me.m_interstitialTask->OnAdCompletedSuccess(::Advertiser::FBAd);
            me.LoadInterstitial();
        });
        interstitialAds.push_back(ad);
    }
}

void FBAd::LoadInterstitial() {
    for (std::size_t i = 0; i < interstitialAds.size(); ++i) {
        const auto& ad = interstitialAds[i];
        // Skipping valid ads makes this callable at any time: after a close or a failed show, only
        // the ads that are not ready are requested.
        if (!ad || ad->IsValid()) continue;
        adEvent(AdAction::Request, services::AdType::Interstitial,
                GetPlacementId(AdPlacement::Interstitial, static_cast<int>(i)));
        ad->LoadAd();
    }
}

bool FBAd::ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) {
    // Stored before Show, because the impression and close handlers look for the task in this
    // member.
    m_interstitialTask = task;
    const std::string id = GetPlacementId(AdPlacement::Interstitial, idIdx);
    if (idIdx >= 0 && idIdx < static_cast<int>(interstitialAds.size())) {
        const auto& ad = interstitialAds[static_cast<std::size_t>(idIdx)];
        if (ad && ad->IsValid()) {
            ad->Show();
            adEvent(AdAction::Show, services::AdType::Interstitial, id);
            Logger::Log(std::string("ShowInterstitial-done:") + advertiserName(::Advertiser::FBAd) + "_" +
                        std::to_string(idIdx));
            return true;
        }
    }
    // Reached for an index out of range as well as for an ad that is not ready. The reload serves
    // a later request; this task moves on without waiting for it.
    LoadInterstitial();
    adEvent(AdAction::FailedShow, services::AdType::Interstitial, id);
    task->ReqNextAd();
    return false;
}

// ---------------------------------------------------------------- rewarded videos

std::vector<std::shared_ptr<services::FbRewardedVideoAd>> FBAd::InitRewardedVideoOne(
    AdPlacement /*adsPos*/, const std::vector<std::string>& rewardedvideo_placement_ids) {
    std::vector<std::shared_ptr<services::FbRewardedVideoAd>> out;
    for (const std::string& id : rewardedvideo_placement_ids) {
        auto ad = services::FbRewardedVideoAd::Create(id);
        // The close handler is stored inside the ad itself. A strong pointer captured there would
        // form a cycle and the ad would never be freed.
        std::weak_ptr<services::FbRewardedVideoAd> weakAd = ad;
        ad->Register(managerObject());
        ad->DidLoad = onMain([id](FBAd&) {
            Logger::Log("RewardedVideo ad loaded.");
            adEvent(AdAction::Loaded, services::AdType::RewardedVideo, id);
        });
        ad->DidFailWithError = onMain<std::string>([](FBAd&, const std::string& error) {
            Logger::Log("RewardedVideo ad failed to load with error: " + error);
        });
        ad->WillLogImpression = onMain([](FBAd& me) {
            if (me.m_rewardedTask) me.m_rewardedTask->ReportActivity();
            Logger::Log("RewardedVideo ad logged impression.");
        });
        ad->DidClick = onMain([id](FBAd&) {
            Logger::Log("RewardedVideo ad clicked.");
            adEvent(AdAction::Clicked, services::AdType::RewardedVideo, id);
        });
        ad->Complete = onMain([](FBAd& me) {
            if (me.m_rewardedTask) me.m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::FBAd);
            Logger::Log("RewardedVideo ad complete.");
        });
        ad->DidSucceed = onMain([id](FBAd& me) {
            if (me.m_rewardedTask) me.m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::FBAd);
            adEvent(AdAction::RewardReceived, services::AdType::RewardedVideo, id);
            Logger::Log("RewardedVideo ad Succeed.");
        });
        // Reports false on every close, even after Complete or DidSucceed has reported true, so
        // one showing can give the task several results.
        ad->DidClose = onMain([id, weakAd](FBAd& me) {
            if (me.m_rewardedTask) me.m_rewardedTask->OnAdCompletedSuccess(false, ::Advertiser::FBAd);
            Logger::Log("RewardedVideo ad closed.");
            if (auto a = weakAd.lock()) a->LoadAd();
            adEvent(AdAction::Request, services::AdType::RewardedVideo, id);
        });
        // Loading starts only after all handlers are set, so an early answer finds them in place.
        ad->LoadAd();
        adEvent(AdAction::Request, services::AdType::RewardedVideo, id);
        out.push_back(ad);
    }
    return out;
}

bool FBAd::ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) {
    m_rewardedTask = task;
    const std::string id = GetPlacementId(task->Placement, idIdx);
    if (auto it = rewards.find(task->Placement); it != rewards.end()) {
        if (idIdx >= 0 && idIdx < static_cast<int>(it->second.size())) {
            const auto& ad = it->second[static_cast<std::size_t>(idIdx)];
            if (ad && ad->IsValid()) {
                ad->Show();
                adEvent(AdAction::Show, services::AdType::RewardedVideo, id);
                Logger::Log(std::string("ShowRewardedVideo-done:") + advertiserName(::Advertiser::FBAd) + "_" +
                            std::to_string(idIdx));
                return true;
            }
            // Only an index within the list leads to a reload. An unknown placement or a bad index
            // goes straight to the failure event and the next ad.
            if (ad) ad->LoadAd();
            adEvent(AdAction::Request, services::AdType::RewardedVideo, id);
        }
    }
    adEvent(AdAction::FailedShow, services::AdType::RewardedVideo, id);
    task->ReqNextAd();
    return false;
}

bool FBAd::IsRewardedVideoReady(AdPlacement placement) {
    auto it = rewards.find(placement);
    if (it == rewards.end()) return false;
    // One valid ad among the placement's ids is enough, whichever index it has.
    return std::any_of(it->second.begin(), it->second.end(), [](const auto& ad) { return ad && ad->IsValid(); });
}

// ---------------------------------------------------------------- banners

bool FBAd::ShowBanner(std::shared_ptr<AdTask> task, int idIdx) {
    if (m_bannerTask) return true;  // a request is still open: this one is not served
    m_bannerTask = task;
    // Disposes the previous view before a new one is made, so at most one slot is filled
    // afterwards.
    HideBanner();
    if (id_banners.empty()) {
        // No banner id on this platform: nothing can load.
        task->ReqNextAd();
        m_bannerTask.reset();
        return false;
    }
    const int last = static_cast<int>(id_banners.size()) - 1;
    // Clamps instead of rejecting, unlike GetPlacementId: with two ids last is 1, so idIdx 5 gives
    // 1 and -1 gives 0.
    const int index = std::max(0, std::min(std::max(idIdx, 0), last));
    // Slots below the index may stay empty: index 1 on an empty list gives two slots with the
    // first one null, which HideBanner allows for.
    if (static_cast<int>(banners.size()) < index + 1) banners.resize(static_cast<std::size_t>(index) + 1);
    const std::string id = id_banners[static_cast<std::size_t>(index)];
    auto view = services::FbAdView::Create(id, services::FbAdView::kBannerHeight50);
    view->Register(managerObject());
    banners[static_cast<std::size_t>(index)] = view;
    // The slot in banners keeps the view alive; the handler must not, since the view stores the
    // handler.
    std::weak_ptr<services::FbAdView> weakView = view;
    view->DidLoad = onMain([weakView, id, index](FBAd& me) {
        Logger::Log("Ad view loaded.");
        if (UIBanner* strip = UIBanner::Instance()) strip->ResetSize(35);
        // With banners switched off the view stays loaded but hidden, and the task still completes
        // as a success.
        if (Ads::CanShowBanner) {
            if (auto v = weakView.lock()) v->Show();
        }
        if (me.m_bannerTask) {
            me.m_bannerTask->OnAdCompletedSuccess(::Advertiser::FBAd);
            // Clearing the task lets the next ShowBanner through; while it is set, further
            // requests are turned away at the top.
            me.m_bannerTask.reset();
        }
        adEvent(AdAction::Loaded, services::AdType::Banner, id);
        adEvent(AdAction::Show, services::AdType::Banner, id);
        Logger::Log(std::string("ShowBanner-done:") + advertiserName(::Advertiser::FBAd) + "_" + std::to_string(index));
    });
    view->DidFailWithError = onMain<std::string>([id](FBAd& me, const std::string& error) {
        Logger::Log("Ad view failed to load with error: " + error);
        if (me.m_bannerTask) {
            me.m_bannerTask->ReqNextAd();
            me.m_bannerTask.reset();
        }
        if (!Ads::LimitBannerEvent) adEvent(AdAction::FailedShow, services::AdType::Banner, id);
    });
    view->WillLogImpression = onMain([](FBAd&) { Logger::Log("Ad view logged impression."); });
    view->DidClick = onMain([id](FBAd&) {
        Logger::Log("Ad view clicked.");
        adEvent(AdAction::Clicked, services::AdType::Banner, id);
    });
    view->LoadAd();
    // True means only that loading has begun; success or failure reaches the task through DidLoad
    // or DidFailWithError.
    return true;
}

void FBAd::HideBanner() {
    for (auto& view : banners) {
        if (view) view->Dispose();
        // Empties the slot but keeps the list's length, so calling this twice does no harm.
        view.reset();
    }
}

// ---------------------------------------------------------------- exit

void FBAd::ForgetTask(const AdTask& task) {
    // Compares by address, so a newer task that has taken the member over is kept. Handlers that
    // run after the reset find null and skip their report.
    for (std::shared_ptr<AdTask>* held : {&m_bannerTask, &m_interstitialTask, &m_rewardedTask})
        if (held->get() == &task) held->reset();
}

void FBAd::OnDestroy() {
    // Banner views are disposed and released here; interstitials and rewarded videos are disposed
    // but stay in their lists until the adapter itself goes.
    HideBanner();
    for (const auto& ad : interstitialAds)
        if (ad) ad->Dispose();
    for (const auto& [placement, ads] : rewards)
        for (const auto& ad : ads)
            if (ad) ad->Dispose();
    Logger::Log("FBAd was destroyed!");
}
