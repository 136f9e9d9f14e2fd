/*
 * Serves banner, interstitial and rewarded requests through the Unity Ads SDK and reports each
 * outcome to the AdTask that asked. A show call stores the task in the slot of its format, then
 * either starts the ad or passes the task on with ReqNextAd(). The SDK later answers through the
 * listener methods, which move to the main thread, and HandleDidFinish() uses the placement id to
 * find the slot. InitSdkParams() has to run before Init(), which reads the game id and placement
 * ids it sets.
 */
#include "game/ads/UnityAd.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/AdEventQueue.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"
#include "game/ads/UIBanner.h"
#include "services/adnetworks/UnityAdsSdk.h"
#include "services/analytics/AnalyticsService.h"

namespace {

using services::AdAction;

// Without an analytics service the event is dropped silently, so showing ads does not depend on
// analytics.
void adEvent(AdAction action, services::AdType type, const std::string& id) {
    if (auto* s = services::AnalyticsService::instance()) s->addAdEvent(action, type, UnityAd::Name, id);
}

float randomWait() { return engine::World::current().random().range(1.0f, 2.5f); }

const char* yesNo(bool b) { return b ? "True" : "False"; }

}  // namespace

// The constructing thread is recorded as the main thread, so the adapter has to be created there;
// the listener methods hand this id to runOnMainThread().
UnityAd::UnityAd() : m_mainThread(std::this_thread::get_id()) {}

// The SDK was given a raw pointer to this adapter, so it must be withdrawn before the object goes.
// An adapter whose Init() never registered has nothing to withdraw.
UnityAd::~UnityAd() {
    if (auto* sdk = services::UnityAdsSdk::instance(); sdk && m_listening) sdk->RemoveListener(this);
}

// The static flag keeps a repeated call from adding a second factory. The factory makes a
// shared_ptr because the listener methods depend on weak_from_this().
void UnityAd::RegisterAdapter() {
    static bool done = false;
    if (done) return;
    done = true;
    Ads::AdapterFactories().push_back([] { return std::make_shared<UnityAd>(); });
}

void UnityAd::InitSdkParams() {
    engine::World* w = engine::World::currentOrNull();
    engine::Device* d = w ? w->findSystem<engine::Device>() : nullptr;
    // The world's Device decides when there is one; otherwise the native platform does. Everything
    // that is not Android gets the second game id.
    const bool android = d ? d->isAndroid() : engine::nativePlatform() == engine::Platform::Android;
    gameId = android ? "5071961" : "5071960";
    placementId_banner = "Banner_Android";
    placementId_video = "Interstitial_Android";
}

// Exact lookup: a rewarded placement without an entry gives "", unlike the overload without an
// index, which falls back to the first entry.
std::string UnityAd::GetPlacementId(AdPlacement placement, int /*idx*/) const {
    if (placement == AdPlacement::Interstitial) return placementId_video;
    if (placement == AdPlacement::Banner) return placementId_banner;
    auto it = rewardIds.find(placement);
    return it != rewardIds.end() ? it->second : "";
}

// With entries for two placements, asking for a third returns the id of the one that sorts first
// in the map, so one configured id can serve all rewarded placements.
std::string UnityAd::GetPlacementId(AdPlacement placement) const {
    if (auto it = rewardIds.find(placement); it != rewardIds.end()) return it->second;
    return rewardIds.empty() ? "" : rewardIds.begin()->second;
}

// The map is keyed by placement while the listener knows just the id, so the values are searched
// one by one.
bool UnityAd::IsRewardPlacementId(const std::string& placementId) const {
    for (const auto& [placement, id] : rewardIds)
        if (id == placementId) return true;
    return false;
}

// ---------------------------------------------------------------- start-up

engine::Routine UnityAd::Init() {
    services::UnityAdsSdk* sdk = services::UnityAdsSdk::instance();
    const bool supported = sdk && sdk->IsSupported();
    Logger::Log(std::string("Unity Ads supported on this device: ") + yesNo(supported));
    if (!supported) {
        // The routine still gives up one frame here, so the unsupported path does not finish
        // within the frame that started it.
        co_await engine::nextFrame();
        co_return;
    }
    Logger::Log("Unity Ads game id: " + gameId);
    sdk->Initialize(gameId);
    sdk->AddListener(this);
    // Set as soon as the listener is registered, because the destructor relies on it even if the
    // routine never gets past the wait below.
    m_listening = true;
    sdk->Load(placementId_video);
    // The interstitial is requested first and the rewarded placements follow 1 to 2.5 seconds
    // later, which keeps the load requests from going out all at once.
    co_await engine::waitSeconds(randomWait());
    // The SDK may have been replaced while the sequence waited.
    sdk = services::UnityAdsSdk::instance();
    if (!sdk) co_return;
    for (const auto& [placement, id] : rewardIds)
        sdk->Load(id);
    Logger::Log(std::string("Unity Ads initialized: ") + yesNo(sdk->IsInitialized()));
    co_await engine::nextFrame();
}

// ---------------------------------------------------------------- shows

bool UnityAd::ShowBanner(std::shared_ptr<AdTask> task, int idIdx) {
    if (m_bannerTask) return true;  // a request is still open: this one is not served
    m_bannerTask = task;
    services::UnityAdsSdk* sdk = services::UnityAdsSdk::instance();
    if (!sdk || !sdk->IsReady(placementId_banner)) {
        // A banner that is not ready is reported in debug mode only, whereas the other two formats
        // report it every time.
        if (Ads::DEBUG) adEvent(AdAction::FailedShow, services::AdType::Banner, placementId_banner);
        task->ReqNextAd();
        // Frees the slot again; if it stayed set, the check at the top would turn away later
        // banner requests.
        m_bannerTask.reset();
        return false;
    }
    sdk->SetBannerPosition(services::UnityBannerPosition::BottomCenter);
    sdk->ShowBanner(placementId_banner);
    adEvent(AdAction::Show, services::AdType::Banner, placementId_banner);
    // Recomputes the height reserved for the ad; the strip itself is resized a frame later, and
    // only if it is active.
    if (UIBanner* strip = UIBanner::Instance()) strip->ResetSize(0);
    Logger::Log(std::string("ShowBanner-done:") + advertiserName(::Advertiser::UnityAd) + "_" + std::to_string(idIdx));
    return true;
}

void UnityAd::HideBanner() {
    if (auto* sdk = services::UnityAdsSdk::instance()) sdk->HideBanner();
}

bool UnityAd::ShowInterstitial(std::shared_ptr<AdTask> task, int idIdx) {
    // A newer request simply replaces the held task, with no open-request check as for banners.
    // The slot is emptied by ForgetTask(), not by the finish handling.
    m_interstitialTask = task;
    services::UnityAdsSdk* sdk = services::UnityAdsSdk::instance();
    const bool ready = sdk && sdk->IsReady(placementId_video);
    Logger::Log(placementId_video + " ready: " + yesNo(ready));
    if (!ready) {
        adEvent(AdAction::FailedShow, services::AdType::Interstitial, placementId_video);
        task->ReqNextAd();
        return false;
    }
    sdk->Show(placementId_video);
    Logger::Log("videoId show ----------------------- ");
    adEvent(AdAction::Show, services::AdType::Interstitial, placementId_video);
    Logger::Log(std::string("ShowInterstitial-done:") + advertiserName(::Advertiser::UnityAd) + "_" +
                std::to_string(idIdx));
    return true;
}

bool UnityAd::ShowRewardedVideo(std::shared_ptr<AdTask> task, int idIdx) {
    m_rewardedTask = task;
    services::UnityAdsSdk* sdk = services::UnityAdsSdk::instance();
    // This lookup may fall back to another placement's id, so the id shown, and later reported by
    // the listener, need not be the task's own.
    const std::string id = GetPlacementId(task->Placement);
    // An empty id means that no rewarded placement is configured; it counts as not ready without
    // asking the SDK.
    const bool ready = sdk && !id.empty() && sdk->IsReady(id);
    Logger::Log(id + " ready: " + yesNo(ready));
    if (!ready) {
        adEvent(AdAction::FailedShow, services::AdType::RewardedVideo, GetPlacementId(task->Placement, idIdx));
        task->ReqNextAd();
        return false;
    }
    sdk->Show(id);
    Logger::Log("rewardedVideo show ----------------------- ");
    adEvent(AdAction::Show, services::AdType::RewardedVideo, id);
    Logger::Log(std::string("ShowRewardedVideo-done:") + advertiserName(::Advertiser::UnityAd) + "_" +
                std::to_string(idIdx));
    return true;
}

// Uses the same lookup and the same conditions as ShowRewardedVideo(), so both judge a placement
// alike.
bool UnityAd::IsRewardedVideoReady(AdPlacement placement) {
    services::UnityAdsSdk* sdk = services::UnityAdsSdk::instance();
    const std::string id = GetPlacementId(placement);
    return sdk && !id.empty() && sdk->IsReady(id);
}

// ---------------------------------------------------------------- the listener

void UnityAd::OnUnityAdsReady(const std::string& /*placementId*/) {}

// Compares addresses and walks pointers to the slots, so reset() empties the members themselves
// and not copies. A task held in several slots is released from each.
void UnityAd::ForgetTask(const AdTask& task) {
    for (std::shared_ptr<AdTask>* held : {&m_bannerTask, &m_interstitialTask, &m_rewardedTask})
        if (held->get() == &task) held->reset();
}

void UnityAd::OnUnityAdsDidError(const std::string& /*message*/) {}

void UnityAd::OnUnityAdsDidStart(const std::string& placementId) {
    // The call may run later on the main loop, so the id is copied and the adapter is held weakly:
    // if it has been destroyed by then, nothing happens.
    auto run = [self = weak_from_this(), placementId] {
        auto me = self.lock();
        if (!me) return;
        // Not a result yet, but the network is alive: the task's silence guard waits on.
        if (placementId == me->placementId_video && me->m_interstitialTask) me->m_interstitialTask->ReportActivity();
        if (me->IsRewardPlacementId(placementId) && me->m_rewardedTask) me->m_rewardedTask->ReportActivity();
    };
    runOnMainThread(m_mainThread, run);
}

void UnityAd::OnUnityAdsDidFinish(const std::string& placementId, services::UnityAdsShowResult result) {
    auto run = [self = weak_from_this(), placementId, result] {
        // The lock also keeps the adapter alive until the handling ends, even if a task callback
        // drops the last other owner.
        if (auto me = self.lock()) me->HandleDidFinish(placementId, result);
    };
    runOnMainThread(m_mainThread, run);
}

// Each slot may be empty because ForgetTask() can clear it before the result arrives, hence the
// checks before each task call. Ids that match no known placement are ignored.
void UnityAd::HandleDidFinish(const std::string& placementId, services::UnityAdsShowResult result) {
    using services::UnityAdsShowResult;
    services::UnityAdsSdk* sdk = services::UnityAdsSdk::instance();
    if (placementId == placementId_banner) {
        if (m_bannerTask) {
            if (result == UnityAdsShowResult::Failed)
                m_bannerTask->ReqNextAd();
            else
                m_bannerTask->OnAdCompletedSuccess(::Advertiser::UnityAd);
        }
        // Clearing the slot after either outcome is what lets ShowBanner() accept the next
        // request.
        m_bannerTask.reset();
        return;
    }
    if (IsRewardPlacementId(placementId)) {
        switch (result) {
            case UnityAdsShowResult::Failed:
                Logger::Log("Video failed to show");
                if (m_rewardedTask) m_rewardedTask->ReqNextAd();
                break;
            case UnityAdsShowResult::Skipped:
                Logger::Log("Video was skipped - Do NOT reward the player");
                // A skipped video still completes the task, with false for the reward, so it is
                // not passed on to another network as a failed one is.
                if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false, ::Advertiser::UnityAd);
                break;
            case UnityAdsShowResult::Finished:
                Logger::Log("Video completed - Offer a reward to the player");
                if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::UnityAd);
                // Sent even when the task has been forgotten, since the player did watch the video
                // to the end.
                adEvent(AdAction::RewardReceived, services::AdType::RewardedVideo, placementId);
                break;
        }
        // A shown video is used up, so the same placement is loaded again whatever the result was.
        if (sdk) sdk->Load(placementId);
        return;
    }
    if (placementId == placementId_video) {
        if (m_interstitialTask) {
            if (result == UnityAdsShowResult::Failed)
                m_interstitialTask->ReqNextAd();
            else
                m_interstitialTask->OnAdCompletedSuccess(::Advertiser::UnityAd);
        }
        if (sdk) sdk->Load(placementId);
    }
}
