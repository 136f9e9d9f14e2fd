#include "game/ads/AdTask.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "game/ads/AdBase.h"
#include "game/ads/Ads.h"
#include "game/ads/Logger.h"

namespace {

// The manager on which the walk's sequences run; a request made without one is logged and dropped.
Ads* manager(const char* what) {
    Ads* ads = Ads::Instance();
    if (!ads) engine::Log::warning(std::string("ads: no ad manager; ") + what + " is dropped");
    return ads;
}

}  // namespace

AdTask::AdTask(::AdType type, std::shared_ptr<std::vector<AdShow>> list, AdCallback callback)
    : AdType(type), Callback(std::move(callback)), AdList(std::move(list)) {
    if (!AdList) AdList = std::make_shared<std::vector<AdShow>>();
}

// ---------------------------------------------------------------- what adapters report

void AdTask::ReqNextAd() {
    ++m_reports;
    if (Ads* ads = manager("the next step of an ad request")) ads->startRoutine(ReqNextAdCo(shared_from_this()));
}

void AdTask::OnAdCompletedSuccess(Advertiser ad) { OnFinished(true, false, ad); }

void AdTask::OnAdCompletedSuccess(bool isRewarded, Advertiser ad) { OnFinished(true, isRewarded, ad); }

void AdTask::OnFinished(bool isReqSucc, bool isRewarded, Advertiser ad) {
    ++m_reports;
    if (Ads* ads = manager("an ad result"))
        ads->startRoutine(CallbackCo(shared_from_this(), isReqSucc, isRewarded, ad));
}

void AdTask::ReportActivity() { ++m_reports; }

// ---------------------------------------------------------------- the walk

engine::Routine AdTask::ReqNextAdCo(std::shared_ptr<AdTask> task) {
    co_await engine::nextFrame();
    ++task->CurrentAdIdx;
    const bool knownType = task->AdType >= ::AdType::Banner && task->AdType <= ::AdType::RewardedInterstitial;
    if (task->CurrentAdIdx < static_cast<std::int32_t>(task->AdList->size()) && knownType) {
        task->Current = (*task->AdList)[static_cast<std::size_t>(task->CurrentAdIdx)];
        const std::uint64_t before = task->m_reports;
        task->askCurrent();
        // Only a network that stayed silent through the call needs the guard.
        if (task->m_reports == before && !task->IsFinished()) {
            if (Ads* ads = Ads::Instance()) ads->startRoutine(SilenceGuardCo(task, before));
        }
        co_await engine::nextFrame();
        co_return;
    }
    task->OnFinished(false, false, Advertiser::AdMob);
}

void AdTask::askCurrent() {
    std::shared_ptr<::AdBase> adapter = Current.AdBase.lock();
    if (!adapter) {
        // Lists built by the manager never hold an empty entry, and their networks live as long as
        // the manager; treat one as a failing network.
        engine::Log::warning("ads: an ad list entry without a live network is skipped");
        ReqNextAd();
        return;
    }
    std::shared_ptr<AdTask> self = shared_from_this();
    switch (AdType) {
        case ::AdType::Banner:
            adapter->ShowBanner(self, Current.IdIdx);
            break;
        case ::AdType::BigBanner:
            adapter->ShowBigBanner(self);
            break;
        case ::AdType::Interstitial:
            adapter->ShowInterstitial(self, Current.IdIdx);
            break;
        case ::AdType::RewardedVideo:
            adapter->ShowRewardedVideo(self, Current.IdIdx);
            break;
        case ::AdType::RewardedInterstitial:
            adapter->ShowRewardedInterstitialAd(self, Current.IdIdx);
            break;
    }
}

engine::Routine AdTask::SilenceGuardCo(std::shared_ptr<AdTask> task, std::uint64_t reportsBefore) {
    co_await engine::waitRealSeconds(kSilenceSeconds);
    if (task->IsFinished() || task->m_reports != reportsBefore) co_return;
    std::shared_ptr<::AdBase> adapter = task->Current.AdBase.lock();
    const char* network = adapter ? advertiserName(adapter->Advertiser()) : "?";
    engine::Log::warning(std::string("ads: ") + network + " reported nothing for 30 s on a " +
                         adTypeName(task->AdType) + " request; asking the next network");
    task->ReqNextAd();
}

// ---------------------------------------------------------------- delivery

engine::Routine AdTask::CallbackCo(std::shared_ptr<AdTask> task, bool isReqSucc, bool isRewarded, Advertiser ad) {
    if (task->IsFinished()) co_return;
    task->SetIsFinished(true);
    co_await engine::nextFrame();
    if (Ads* ads = Ads::Instance()) ads->OnTaskCompleted(*task);
    task->traceResult(isReqSucc, isRewarded, ad);
    if (task->Callback) {
        try {
            task->Callback(isReqSucc, isRewarded, ad);
        } catch (const std::exception& e) {
            Logger::LogWarning(std::string("ad callback failed: ") + e.what());
        } catch (...) {
            Logger::LogWarning("ad callback failed");
        }
    } else {
        Logger::LogWarning(std::string(adTypeName(task->AdType)) + " request without a callback");
    }
    co_await engine::nextFrame();
}

void AdTask::traceResult(bool isReqSucc, bool isRewarded, Advertiser ad) const {
    engine::Trace::write(engine::TraceRecord("ad")
                             .add("op", "result")
                             .add("format", adTypeName(AdType))
                             .add("ok", isReqSucc)
                             .add("rewarded", isRewarded)
                             .add("network", advertiserName(ad)));
}
