/*
 * Serves ads through the AdMob SDK and turns the SDK's events into task results and analytics. A
 * show method keeps the task in the member for its format. For full-screen formats an ad already
 * loaded is shown and its handlers answer the task later; otherwise a load is started for later
 * use and the task moves on at once. A banner task instead waits for its view to load. Handlers
 * are wrapped with onMain and get the adapter as a parameter. The unit ids must be filled before
 * Init, which starts the loads.
 */
#include "game/ads/AdMob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/GameFramework/CUtils.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"
#include "game/ads/UIBanner.h"
#include "game/analytics/GAWrapper.h"
#include "services/adnetworks/AdmobSdk.h"
#include "services/analytics/AnalyticsService.h"

namespace {

using services::AdAction;

// Does nothing when no analytics service exists, so callers need no check. A duration is passed
// only when a rewarded video closes.
void adEvent(AdAction action, services::AdType type, const std::string& unit,
             std::optional<std::int64_t> durationMs = std::nullopt) {
    if (auto* s = services::AnalyticsService::instance()) s->addAdEvent(action, type, AdMob::Name, unit, durationMs);
}

std::string adapterName(const services::AdmobResponseInfo& info) { return info.MediationAdapterClassName; }

// Spaces out the start-up loads by a random pause of 1 to 2.5 seconds, drawn from the current
// world, which must exist.
float randomWait() { return engine::World::current().random().range(1.0f, 2.5f); }

}  // namespace

// The constructing thread is recorded as the main thread, so the adapter has to be made on the
// thread that runs the game loop.
AdMob::AdMob() : m_mainThread(std::this_thread::get_id()) {}

void AdMob::RegisterAdapter() {
    // The flag lasts for the whole process. Without it a second call would add a second factory to
    // the list, and with it a second AdMob adapter.
    static bool done = false;
    if (done) return;
    done = true;
    Ads::AdapterFactories().push_back([] { return std::make_shared<AdMob>(); });
    UIBanner::SetDeviceScaleSource([] { return services::AdmobSdk::DeviceScale(); });
}

// The Device system of the current world decides when there is one, so it can differ from the
// native platform; without a world or a device the native platform is used.
bool AdMob::isAndroid() const {
    engine::World* w = engine::World::currentOrNull();
    engine::Device* d = w ? w->findSystem<engine::Device>() : nullptr;
    return d ? d->isAndroid() : engine::nativePlatform() == engine::Platform::Android;
}

// ---------------------------------------------------------------- unit ids

void AdMob::InitSdkParams() {
    if (!isAndroid()) return;
    appid = "ca-app-pub-7360918244057716~6140853729";
    unitid_banners = {"ca-app-pub-7360918244057716/4681370925"};
    interstitialIds = {"ca-app-pub-7360918244057716/8716094352"};
}

// Overwrites the ids in place, so the number of units and the set of placements stay as
// configured. A list with two banner units still has two afterwards, both with the same id, and an
// empty list stays empty.
void AdMob::SetSdkParamsDebug() {
    const bool android = isAndroid();
    const std::string banner =
        android ? "ca-app-pub-3940256099942544/6300978111" : "ca-app-pub-3940256099942544/2934735716";
    const std::string interstitial =
        android ? "ca-app-pub-3940256099942544/1033173712" : "ca-app-pub-3940256099942544/4411468910";
    const std::string reward =
        android ? "ca-app-pub-3940256099942544/5224354917" : "ca-app-pub-3940256099942544/1712485313";
    const std::string rewardedInterstitial =
        android ? "ca-app-pub-3940256099942544/8691691433" : "ca-app-pub-3940256099942544/5135589807";
    unitid_big_banner = banner;
    // The big banner received the earlier id in Init, so it is initialised again with the new one.
    if (m_bigBanner) m_bigBanner->Init(this, unitid_big_banner);
    for (std::string& id : unitid_banners)
        id = banner;
    for (std::string& id : interstitialIds)
        id = interstitial;
    for (auto& [placement, ids] : rewardUnitIds)
        for (std::string& id : ids)
            id = reward;
    for (auto& [placement, id] : rewardedInterstitialUnitIds)
        id = rewardedInterstitial;
}

// Looks up the unit id for analytics. Interstitial and Banner have their own lists, and any other
// placement is searched among the rewarded videos.
std::string AdMob::GetPlacementId(AdPlacement placement, int idx) const {
    const std::vector<std::string>* list = nullptr;
    if (placement == AdPlacement::Interstitial) {
        list = &interstitialIds;
    } else if (placement == AdPlacement::Banner) {
        list = &unitid_banners;
    } else if (auto it = rewardUnitIds.find(placement); it != rewardUnitIds.end()) {
        list = &it->second;
    }
    // An unknown placement or an index outside the list gives an empty string, so failure reports
    // can pass any idIdx. With one unit, index 0 is found and index 1 gives the empty string.
    if (!list || idx < 0 || idx >= static_cast<int>(list->size())) return "";
    return (*list)[static_cast<std::size_t>(idx)];
}

// ---------------------------------------------------------------- start-up

engine::Routine AdMob::Init() {
    // The big banner object must exist before SetSdkParamsDebug runs, because that call passes the
    // replaced id on to it.
    m_bigBanner = std::make_shared<Admob_BigBanner>();
    m_bigBanner->Init(this, unitid_big_banner);
    if (Ads::DEBUG) SetSdkParamsDebug();
    if (auto* sdk = services::AdmobSdk::instance()) {
        sdk->Initialize(onMain<services::AdmobInitializationStatus>(
            [](AdMob& me, const services::AdmobInitializationStatus& status) { me.OnInitComplete(status); }));
    }
    // Checked once a frame; no ad is requested until this is finished, however long that takes.
    while (!Ads::IsIDFAFinished())
        co_await engine::nextFrame();
    RequestInterstitial();
    m_bigBanner->RequestBanner();
    co_await engine::waitSeconds(randomWait());
    // Copies: the manager's list and the unit maps may change while the sequence waits.
    const std::vector<AdPlacement> placements =
        Ads::Instance() ? Ads::Instance()->rewardedVideoPlacements : std::vector<AdPlacement>{};
    // Both loops follow the manager's placement order and skip placements without a unit, which
    // cost no pause. With two placements that have only rewarded video units, there are three
    // pauses in all, 3 to 7.5 seconds.
    for (AdPlacement p : placements) {
        if (!rewardedInterstitialUnitIds.contains(p)) continue;
        RequestRewardedInterstitialAd(p);
        co_await engine::waitSeconds(randomWait());
    }
    for (AdPlacement p : placements) {
        if (!rewardUnitIds.contains(p)) continue;
        RequestRewardAd(p);
        co_await engine::waitSeconds(randomWait());
    }
    co_await engine::nextFrame();
}

void AdMob::OnInitComplete(const services::AdmobInitializationStatus& status) {
    std::string text;
    // Joins the adapters into one line, with the comma placed before every entry but the first, as
    // in "A: Ready, B: NotReady".
    for (const auto& a : status)
        text += (text.empty() ? "" : ", ") + a.Name + ": " + (a.Ready ? "Ready" : "NotReady");
    Logger::Log("admob OnInitComplete");
    Logger::Log(text);
    for (const auto& a : status)
        engine::Log::info("Adapter: " + a.Name + (a.Ready ? " is initialized." : " not ready."));
}

// ---------------------------------------------------------------- banners

bool AdMob::ShowBanner(std::shared_ptr<AdTask> task, int idIdx) {
    if (m_bannerTask) return true;  // a request is still open: this one is not served
    // Hides every view first, so that a banner shown earlier does not stay up beside the one now
    // wanted.
    HideBanner();
    if (m_currentBannerView) {
        // The SDK refreshes a loaded view by itself: show it again, no new load.
        m_currentBannerView->Show();
        task->OnAdCompletedSuccess(::Advertiser::AdMob);
        m_bannerTask.reset();
        return true;
    }
    m_bannerTask = task;
    const int last = static_cast<int>(unitid_banners.size()) - 1;
    // Clamps the index to the list. With one unit, idIdx 3 becomes 0. With no units last is -1 and
    // the index still becomes 0; nothing is created below and the task moves on.
    const int index = std::max(0, std::min(std::max(idIdx, 0), last));
    // Creates views only up to the wanted index, in unit order, so that banners[i] always belongs
    // to unitid_banners[i]. With three units and index 1, the first call makes two views and a
    // repeat makes none.
    while (static_cast<int>(banners.size()) < index + 1 && banners.size() < unitid_banners.size()) {
        const int created = static_cast<int>(banners.size());
        // An iPad gets the fixed banner size; other devices get an adaptive banner across the full
        // screen width.
        const auto size = CUtils::IsIpad()
                              ? services::AdmobAdSize::Banner()
                              : services::AdmobAdSize::AnchoredAdaptiveFullWidth(services::AdmobSdk::ScreenWidthDp());
        auto view = services::AdmobBannerView::Create(unitid_banners[static_cast<std::size_t>(created)], size,
                                                      services::AdmobAdPosition::Bottom);
        banners.push_back(view);
        attachBannerHandlers(view, idIdx);
    }
    if (index >= static_cast<int>(banners.size()) || !banners[static_cast<std::size_t>(index)]) {
        task->ReqNextAd();
        m_bannerTask.reset();
        return false;
    }
    // Set before LoadAd, since the loaded and failed handlers compare against it to tell whether
    // the event belongs to the open request.
    m_bannerTaskView = banners[static_cast<std::size_t>(index)];
    banners[static_cast<std::size_t>(index)]->LoadAd();
    GAWrapper::Ad_Banner_Req_Times();
    return true;
}

void AdMob::attachBannerHandlers(const std::shared_ptr<services::AdmobBannerView>& view, int idIdx) {
    // The view holds these handlers, so a strong pointer captured here would keep the view alive
    // through itself. The unit id is copied so that it can be reported without the view.
    std::weak_ptr<services::AdmobBannerView> weakView = view;
    const std::string unit = view->unitId();
    view->OnAdLoaded = onMain([weakView, unit, idIdx](AdMob& me) {
        auto v = weakView.lock();
        if (!v) return;
        if (v != me.m_currentBannerView && v != me.m_bannerTaskView.lock()) {
            // The first load of a view whose request was given up on: another network may be
            // showing its banner by now, so this one stays hidden until a request asks again.
            v->Hide();
            Logger::Log("admob: a banner loaded after its request had moved on; kept hidden");
            return;
        }
        Ads::BannerHeight = v->GetHeightInPixels();
        // The strip is optional. When present it is sized to the new banner in any case, but shown
        // only if the analytics wrapper's switch says so.
        if (UIBanner* strip = UIBanner::Instance()) {
            if (GAWrapper::IsShowUIBanner()) strip->Show();
            strip->ResetSize();
            strip->UpdateSize();
        }
        me.m_currentBannerView = v;
        // A new view shows itself once loaded; while the game wants no banner it stays hidden.
        if (Ads::CanShowBanner)
            v->Show();
        else
            v->Hide();
        // A view that refreshes itself can arrive here with no task open. The display and the
        // counters are then updated, but no request is answered.
        if (me.m_bannerTask) {
            me.m_bannerTask->OnAdCompletedSuccess(::Advertiser::AdMob);
            me.m_bannerTask.reset();
        }
        Logger::Log(std::string("ShowBanner-done:") + advertiserName(::Advertiser::AdMob) + "_" +
                    std::to_string(idIdx));
        Logger::Log("admob-showbanner");
        engine::Log::info("HandleAdLoaded event received");
        engine::Log::info("Ad Height: " + engine::TraceRecord::formatNumber(v->GetHeightInPixels()) +
                          ", width: " + engine::TraceRecord::formatNumber(v->GetWidthInPixels()));
        adEvent(AdAction::Loaded, services::AdType::Banner, unit);
        adEvent(AdAction::Show, services::AdType::Banner, unit);
        const std::string name = adapterName(v->GetResponseInfo());
        GAWrapper::Ad_Banner_Loaded_Times(name);
        GAWrapper::Ad_Banner_Show_Times(name);
    });
    // The adapter's task is passed on only when the failing view is the one the request waits for.
    // A failed refresh of another view hides that view and leaves the open request alone.
    auto failed = [weakView, unit](AdMob& me, const std::string& message) {
        if (!Ads::LimitBannerEvent) adEvent(AdAction::FailedShow, services::AdType::Banner, unit);
        auto v = weakView.lock();
        if (v) v->Hide();
        if (me.m_bannerTask && v && v == me.m_bannerTaskView.lock()) {
            me.m_bannerTask->ReqNextAd();
            me.m_bannerTask.reset();
        }
        engine::Log::info("HandleFailedToReceiveAd event received with message: " + message);
    };
    view->OnAdFailedToLoad = onMain<std::string>(failed);
    view->OnAdOpening = onMain([weakView, unit](AdMob& me) {
        adEvent(AdAction::Clicked, services::AdType::Banner, unit);
        if (auto v = weakView.lock()) GAWrapper::Ad_Banner_Click_Times(adapterName(v->GetResponseInfo()));
        // A tap also completes an open request, as the callback's contract counts it as success
        // for banners.
        if (me.m_bannerTask) {
            me.m_bannerTask->OnAdCompletedSuccess(::Advertiser::AdMob);
            me.m_bannerTask.reset();
        }
    });
    view->OnAdClosed = [] {};
}

void AdMob::HideBanner() {
    for (const auto& view : banners)
        if (view) view->Hide();
}

// ---------------------------------------------------------------- big banner

bool AdMob::IsBigBannerReady() { return m_bigBanner && m_bigBanner->IsReady(); }

bool AdMob::ShowBigBanner(std::shared_ptr<AdTask> task) {
    // Before Init has made the big banner object, the base behaviour passes the task on, so it is
    // not left without an answer.
    if (!m_bigBanner) return AdBase::ShowBigBanner(std::move(task));
    m_bigBanner->ShowBanner(task);
    return true;
}

void AdMob::HideBigBanner() {
    if (m_bigBanner) m_bigBanner->HideBanner();
}

// ---------------------------------------------------------------- interstitials

void AdMob::RequestInterstitial() {
    for (std::size_t i = 0; i < interstitialIds.size(); ++i) {
        // The old ad is destroyed while the slot still points to it; the assignment below drops
        // that pointer. Slot i keeps matching interstitialIds[i], which ShowInterstitial relies
        // on.
        if (i < interstitials.size() && interstitials[i]) interstitials[i]->Destroy();
        auto ad = services::AdmobInterstitialAd::Create(interstitialIds[i]);
        if (i < interstitials.size())
            interstitials[i] = ad;
        else
            interstitials.push_back(ad);
        if (ad->IsLoaded()) continue;
        std::weak_ptr<services::AdmobInterstitialAd> weakAd = ad;
        const std::string unit = ad->unitId();
        // The task is completed on closing, not on opening, so the game continues only after the
        // player has left the ad. The slots are then loaded again for the next request.
        ad->OnAdClosed = onMain([unit](AdMob& me) {
            if (me.m_interstitialTask) me.m_interstitialTask->OnAdCompletedSuccess(::Advertiser::AdMob);
            Logger::Log("HandleAdClosed event received. sender: AdmobInterstitialAd(" + unit +
                        "), args: EventArgs.Empty");
            me.RequestInterstitial();
        });
        ad->OnAdOpening = onMain([weakAd, unit](AdMob& me) {
            // The result comes only at closing, so this tells the task meanwhile that the network
            // has responded.
            if (me.m_interstitialTask) me.m_interstitialTask->ReportActivity();
            adEvent(AdAction::Show, services::AdType::Interstitial, unit);
            const std::string name = weakAd.lock() ? adapterName(weakAd.lock()->GetResponseInfo()) : "";
            // Counted twice on purpose: once by ad source alone and once more with the current
            // level.
            GAWrapper::Ad_Inter_Show_Times(name);
            GAWrapper::Ad_Inter_Show_Times(name, Ads::CurrentLevel());
        });
        ad->OnAdLeavingApplication = onMain([weakAd, unit](AdMob&) {
            adEvent(AdAction::Clicked, services::AdType::Interstitial, unit);
            GAWrapper::Ad_Inter_Click_Times(weakAd.lock() ? adapterName(weakAd.lock()->GetResponseInfo()) : "");
        });
        ad->OnAdLoaded = onMain([weakAd](AdMob&) {
            GAWrapper::Ad_Inter_Loaded_Times(weakAd.lock() ? adapterName(weakAd.lock()->GetResponseInfo()) : "");
        });
        ad->LoadAd();
        // Start-up can reach this before analytics is ready, and such a request is not counted.
        if (GAWrapper::Inited()) GAWrapper::Ad_Inter_Req_Times();
    }
}

bool AdMob::ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) {
    // Kept before Show, because the opening and closing handlers find the task through this
    // member.
    m_interstitialTask = task;
    if (idIdx >= 0 && idIdx < static_cast<int>(interstitials.size())) {
        const auto& ad = interstitials[static_cast<std::size_t>(idIdx)];
        if (ad && ad->IsLoaded()) {
            ad->Show();
            Logger::Log(std::string("ShowInterstitial-done:") + advertiserName(::Advertiser::AdMob) + "_" +
                        std::to_string(idIdx));
            Logger::Log(ad->unitId());
            return true;
        }
    }
    // The new load is for a later request. This task does not wait for it and goes to the next
    // entry at once.
    RequestInterstitial();
    adEvent(AdAction::FailedShow, services::AdType::Interstitial, GetPlacementId(AdPlacement::Interstitial, idIdx));
    task->ReqNextAd();
    return false;
}

void AdMob::ResetInterstitialIds(int /*param*/) {
    for (const auto& ad : interstitials)
        if (ad) ad->Destroy();
    // Clearing drops slots beyond the current id list. If the list went from three ids to one,
    // RequestInterstitial alone would refresh the first slot and leave two old ones.
    interstitials.clear();
    RequestInterstitial();
}

// ---------------------------------------------------------------- rewarded videos

void AdMob::RequestRewardAd(AdPlacement placement) {
    const std::vector<std::string>* units = nullptr;
    // A placement without units of its own borrows those of the first map entry, but its ads are
    // stored under its own key. With no rewarded units at all, nothing is requested.
    if (auto it = rewardUnitIds.find(placement); it != rewardUnitIds.end())
        units = &it->second;
    else if (!rewardUnitIds.empty())
        units = &rewardUnitIds.begin()->second;
    if (!units) return;
    auto& slots = rewards[placement];
    // The slot list only grows, so ads already loaded keep their index. Empty slots get a new ad
    // below and filled ones are left alone.
    if (slots.size() < units->size()) slots.resize(units->size());
    for (std::size_t i = 0; i < units->size(); ++i) {
        if (!slots[i]) slots[i] = services::AdmobRewardedAd::Create((*units)[i]);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& ad = slots[i];
        if (!ad || ad->IsLoaded()) continue;
        ad->LoadAd();
        GAWrapper::Ad_Reward_Req_Times();
        // An empty OnAdClosed marks an ad that has no handlers yet, so a repeated load of the same
        // object does not attach them again.
        if (!ad->OnAdClosed) attachRewardHandlers(ad, placement, static_cast<int>(i));
    }
}

void AdMob::attachRewardHandlers(const std::shared_ptr<services::AdmobRewardedAd>& ad, AdPlacement placement,
                                 int slot) {
    std::weak_ptr<services::AdmobRewardedAd> weakAd = ad;
    const std::string unit = ad->unitId();
    ad->OnAdClosed = onMain([unit, placement, slot](AdMob& me) {
        // The timer was started under the same unit id when the ad opened. Without an analytics
        // wrapper the duration is reported as 0.
        const std::int64_t duration = GAWrapper::Instance() ? GAWrapper::Instance()->StopRewardTimer(unit) : 0;
        adEvent(AdAction::Show, services::AdType::RewardedVideo, unit, duration);
        Logger::Log("ads Close");
        auto& slots = me.rewards[placement];
        // The shown ad is used up. Its slot must be empty before RequestRewardAd below, which
        // creates new ads only in empty slots.
        if (slot < static_cast<int>(slots.size())) slots[static_cast<std::size_t>(slot)].reset();
        if (me.m_rewardedTask)
            me.m_rewardedTask->OnAdCompletedSuccess(me.m_rewardedTask->HasReward, ::Advertiser::AdMob);
        me.RequestRewardAd(placement);
    });
    ad->OnUserEarnedReward = onMain<services::AdmobReward>([unit](AdMob& me, const services::AdmobReward& reward) {
        if (me.m_rewardedTask) {
            // Only noted here; the closing handler reads the flag and reports it with the result.
            // Closing without this event therefore completes the task with no reward unless the
            // flag was already set.
            me.m_rewardedTask->HasReward = true;
            me.m_rewardedTask->ReportActivity();
        }
        Logger::Log("User rewarded with: " + engine::TraceRecord::formatNumber(reward.Amount) + " " + reward.Type);
        adEvent(AdAction::RewardReceived, services::AdType::RewardedVideo, unit);
    });
    ad->OnAdOpening = onMain([weakAd, unit](AdMob& me) {
        if (me.m_rewardedTask) me.m_rewardedTask->ReportActivity();
        if (GAWrapper* ga = GAWrapper::Instance()) ga->StartRewardTimer(unit);
        GAWrapper::Ad_Reward_Show_Times(weakAd.lock() ? adapterName(weakAd.lock()->GetResponseInfo()) : "");
    });
    ad->OnAdLoaded = onMain([weakAd](AdMob&) {
        GAWrapper::Ad_Reward_Loaded_Times(weakAd.lock() ? adapterName(weakAd.lock()->GetResponseInfo()) : "");
    });
}

bool AdMob::ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) {
    m_rewardedTask = task;
    // Uses find rather than indexing, so asking for an unknown placement does not create an empty
    // slot list.
    if (auto it = rewards.find(task->Placement); it != rewards.end()) {
        if (idIdx >= 0 && idIdx < static_cast<int>(it->second.size())) {
            const auto& ad = it->second[static_cast<std::size_t>(idIdx)];
            if (ad && ad->IsLoaded()) {
                ad->Show();
                Logger::Log(std::string("ShowRewardedVideo-done:") + advertiserName(::Advertiser::AdMob) + "_" +
                            std::to_string(idIdx));
                return true;
            }
        }
    }
    RequestRewardAd(task->Placement);
    adEvent(AdAction::FailedShow, services::AdType::RewardedVideo, GetPlacementId(task->Placement, idIdx));
    task->ReqNextAd();
    return false;
}

// One loaded slot is enough for the placement to count as ready, while ShowRewardedVideo tries
// only the slot that idIdx names.
bool AdMob::IsRewardedVideoReady(AdPlacement placement) {
    auto it = rewards.find(placement);
    if (it == rewards.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const auto& ad) { return ad && ad->IsLoaded(); });
}

// ---------------------------------------------------------------- rewarded interstitials

void AdMob::RequestRewardedInterstitialAd(AdPlacement placement) {
    // One ad is kept per placement. While it is there no other is loaded, so the handlers below
    // must erase it before they request the next.
    if (rewardedInterstitialAds.contains(placement)) return;
    auto unit = rewardedInterstitialUnitIds.find(placement);
    if (unit == rewardedInterstitialUnitIds.end()) return;
    const double now = engine::World::current().time().realTime();
    if (auto loading = m_rewardedInterstitialLoading.find(placement); loading != m_rewardedInterstitialLoading.end()) {
        // With the 30 second limit named in the log, a load started at 100 s blocks a new request
        // at 120 s, but not one at 130 s.
        if (now - loading->second.startedAt < AdTask::kSilenceSeconds) return;  // still on its way
        // A load that never completes would block the placement for the rest of the run.
        Logger::LogWarning(std::string("admob: the rewarded interstitial load for ") + adPlacementName(placement) +
                           " reported nothing for 30 s; loading again");
    }
    // Tells apart two loads for the same placement. If load 1 is given up on and load 2 started, a
    // late answer to load 1 finds serial 2 and leaves that entry alone.
    const std::uint64_t serial = ++m_loadSerial;
    m_rewardedInterstitialLoading[placement] = Load{serial, now};
    using AdPtr = std::shared_ptr<services::AdmobRewardedInterstitialAd>;
    services::AdmobRewardedInterstitialAd::LoadAd(
        unit->second,
        onMain<AdPtr, std::string>([placement, serial](AdMob& me, const AdPtr& ad, const std::string& error) {
            auto loading = me.m_rewardedInterstitialLoading.find(placement);
            if (loading != me.m_rewardedInterstitialLoading.end() && loading->second.serial == serial)
                me.m_rewardedInterstitialLoading.erase(loading);
            if (!error.empty() || !ad) return;                           // no retry until the next request
            if (me.rewardedInterstitialAds.contains(placement)) return;  // a load given up on, come late
            me.rewardedInterstitialAds[placement] = ad;
            ad->OnAdFailedToPresentFullScreenContent =
                me.onMain<std::string>([placement](AdMob& m, const std::string&) {
                    engine::Log::info("Rewarded interstitial ad has failed to present.");
                    // Erased first, because the request on the next line returns at once while the
                    // placement still has an ad.
                    m.rewardedInterstitialAds.erase(placement);
                    m.RequestRewardedInterstitialAd(placement);
                    if (m.m_rewardedInterstitialTask)
                        m.m_rewardedInterstitialTask->OnAdCompletedSuccess(false, ::Advertiser::AdMob);
                });
            ad->OnAdDidPresentFullScreenContent = me.onMain([](AdMob& m) {
                if (m.m_rewardedInterstitialTask) m.m_rewardedInterstitialTask->ReportActivity();
                engine::Log::info("Rewarded interstitial ad has presented.");
            });
            ad->OnAdDidDismissFullScreenContent = me.onMain([placement](AdMob& m) {
                engine::Log::info("Rewarded interstitial ad has dismissed presentation.");
                // The reward callback given to Show sets HasReward, and dismissal passes its value
                // on as the result.
                if (m.m_rewardedInterstitialTask)
                    m.m_rewardedInterstitialTask->OnAdCompletedSuccess(m.m_rewardedInterstitialTask->HasReward,
                                                                       ::Advertiser::AdMob);
                m.rewardedInterstitialAds.erase(placement);
                m.RequestRewardedInterstitialAd(placement);
            });
            ad->OnPaidEvent =
                me.onMain([](AdMob&) { engine::Log::info("Rewarded interstitial ad has received a paid event."); });
        }));
}

bool AdMob::ShowRewardedInterstitialAd(std::shared_ptr<AdTask> task, int /*idIdx*/) {
    m_rewardedInterstitialTask = task;
    auto it = rewardedInterstitialAds.find(task->Placement);
    if (it != rewardedInterstitialAds.end() && it->second) {
        // The SDK may keep the reward callback for long, so it holds the task weakly and does
        // nothing to a task that has gone.
        std::weak_ptr<AdTask> weakTask = task;
        it->second->Show(onMain<services::AdmobReward>([weakTask](AdMob&, const services::AdmobReward& reward) {
            engine::Log::info("userEarnedRewardCallback." + reward.Type + ", " +
                              engine::TraceRecord::formatNumber(reward.Amount));
            if (auto t = weakTask.lock()) {
                // An amount of 0 counts as no reward and an amount of 1 as a reward; the small
                // margin avoids an exact comparison with zero.
                t->HasReward = std::abs(reward.Amount) > 0.001;
                t->ReportActivity();
            }
        }));
        return true;
    }
    // Starts a load for a later request unless one is still under way, then lets the task move on
    // without waiting.
    RequestRewardedInterstitialAd(task->Placement);
    task->ReqNextAd();
    return true;
}

// An entry is added only when a load has delivered an ad, so its presence means ready; a load
// still under way gives false.
bool AdMob::IsRewardedInterstitialReady(AdPlacement placement) { return rewardedInterstitialAds.contains(placement); }

// ---------------------------------------------------------------- exit

void AdMob::ForgetTask(const AdTask& task) {
    // Must come before the loop, which clears m_bannerTask and would make this comparison fail.
    // Tasks are matched by address, so only the members holding this very task are emptied.
    if (m_bannerTask.get() == &task) m_bannerTaskView.reset();  // its view's late load shows nothing
    for (std::shared_ptr<AdTask>* held :
         {&m_bannerTask, &m_interstitialTask, &m_rewardedTask, &m_rewardedInterstitialTask})
        if (held->get() == &task) held->reset();
}

void AdMob::OnDestroy() {
    for (const auto& ad : interstitials)
        if (ad) ad->Destroy();
    for (const auto& view : banners)
        if (view) view->Destroy();
    // Null when the adapter goes away before Init has started.
    if (m_bigBanner) m_bigBanner->OnDestroy();
}
