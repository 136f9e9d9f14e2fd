/*
 * Runs one ad request as a chain of routines on the ad manager. A step picks the next list entry
 * and asks its adapter, which answers through the report methods: a failure starts the next step,
 * a result starts the delivery to the callback. Beside each asked network a guard watches the
 * report counter and the turn number, and ends the turn if neither moves for too long. The
 * routines hold the task by shared pointer, so a task must be owned by one before its first
 * ReqNextAd.
 */
#include "game/ads/AdTask.h"

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/World.h"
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
    // A missing list becomes an empty one, so the walk can read its size without a check and ends
    // as failed on its first step.
    if (!AdList) AdList = std::make_shared<std::vector<AdShow>>();
}

// ---------------------------------------------------------------- what adapters report

void AdTask::ReqNextAd() {
    // A late failure after the result was handed over would ask another network for an ad that
    // nobody waits for any more.
    if (m_isFinished) return;
    // Counting the failure restarts the guard's quiet time, so the guard does not also end this
    // turn in the frame before the next step raises m_turn.
    ++m_reports;
    if (Ads* ads = manager("the next step of an ad request")) ads->startRoutine(ReqNextAdCo(shared_from_this()));
}

void AdTask::OnAdCompletedSuccess(Advertiser ad) { OnFinished(true, false, ad); }

void AdTask::OnAdCompletedSuccess(bool isRewarded, Advertiser ad) { OnFinished(true, isRewarded, ad); }

// Several results may be reported; CallbackCo decides which one counts, so nothing is filtered
// here.
void AdTask::OnFinished(bool isReqSucc, bool isRewarded, Advertiser ad) {
    ++m_reports;
    if (Ads* ads = manager("an ad result"))
        ads->startRoutine(CallbackCo(shared_from_this(), isReqSucc, isRewarded, ad));
}

void AdTask::ReportActivity() {
    ++m_reports;
    // Keeps the turn number instead of a flag, so an ad opened in turn 1 does not count as open
    // when the guard of turn 2 runs out.
    m_openedTurn = m_turn;
}

// ---------------------------------------------------------------- the walk

engine::Routine AdTask::ReqNextAdCo(std::shared_ptr<AdTask> task) {
    // An adapter may call ReqNextAd from inside its Show call. Waiting here keeps a list of
    // failing networks from nesting one call inside the other.
    co_await engine::nextFrame();
    ++task->CurrentAdIdx;
    // askCurrent has no case for an unknown format, so without this test the request would sit
    // until the guard ended it, once per entry.
    const bool knownType = task->AdType >= ::AdType::Banner && task->AdType <= ::AdType::RewardedInterstitial;
    if (task->CurrentAdIdx < static_cast<std::int32_t>(task->AdList->size()) && knownType) {
        // The entry is copied, so a rebuild of the shared list does not change which adapter and
        // unit this turn belongs to.
        task->Current = (*task->AdList)[static_cast<std::size_t>(task->CurrentAdIdx)];
        // The turn is raised before the adapter is asked, because a ReportActivity made inside the
        // Show call must record the new number. It also makes the previous turn's guard stop.
        const std::uint64_t turn = ++task->m_turn;
        task->askCurrent();
        if (!task->IsFinished()) {
            if (Ads* ads = Ads::Instance()) ads->startRoutine(SilenceGuardCo(task, turn));
        }
        co_await engine::nextFrame();
        co_return;
    }
    task->OnFinished(false, false, Advertiser::AdMob);
}

// The bool results of the Show calls are ignored: only the report methods move the walk, and an
// adapter that returns without reporting is left to the guard.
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

engine::Routine AdTask::SilenceGuardCo(std::shared_ptr<AdTask> task, std::uint64_t turn) {
    engine::World& world = engine::World::current();
    double quietSince = world.time().realTime();
    std::uint64_t seen = task->m_reports;
    for (;;) {
        co_await engine::nextFrame();
        // The turn ends when the network answers: the walk moves on or the result is handed over.
        if (task->IsFinished() || task->m_turn != turn) co_return;
        const double now = world.time().realTime();
        // A report or a paused app starts the count again. If the ad opens at 105 s and the last
        // paused frame is at 140 s, the turn ends at about 170 s, not 135 s.
        if (task->m_reports != seen || world.appPaused()) {
            seen = task->m_reports;
            quietSince = now;
            continue;
        }
        if (now - quietSince >= kSilenceSeconds) break;
    }
    task->endSilentTurn(turn);
}

void AdTask::endSilentTurn(std::uint64_t turn) {
    std::shared_ptr<::AdBase> adapter = Current.AdBase.lock();
    const std::string network = adapter ? advertiserName(adapter->Advertiser()) : "?";
    if (adapter) adapter->ForgetTask(*this);
    const char* type = adTypeName(AdType);
    // Picks the article by the first letter: "a Banner request", "an Interstitial request". A
    // numeric name starts with no vowel and gets "a".
    const std::string request =
        std::string(std::string_view("AEIOU").find(type[0]) != std::string_view::npos ? "an " : "a ") + type +
        " request";
    if (m_openedTurn == turn) {
        // The ad was up; a second ad for the same request would come too late to be of use.
        Logger::LogWarning(network + " reported nothing for 30 s after its ad left the screen on " + request +
                           "; the request failed");
        OnFinished(false, false, Advertiser::AdMob);
        return;
    }
    Logger::LogWarning(network + " reported nothing for 30 s on " + request + "; asking the next network");
    ReqNextAd();
}

// ---------------------------------------------------------------- delivery

engine::Routine AdTask::CallbackCo(std::shared_ptr<AdTask> task, bool isReqSucc, bool isRewarded, Advertiser ad) {
    if (task->IsFinished()) co_return;
    // The flag is set before the wait, so a second result or a late failure arriving during that
    // frame is dropped.
    task->SetIsFinished(true);
    co_await engine::nextFrame();
    // The routine's own pointer keeps the task alive through the callback, even if the manager
    // lets go of it in this call.
    if (Ads* ads = Ads::Instance()) ads->OnTaskCompleted(*task);
    task->traceResult(isReqSucc, isRewarded, ad);
    if (task->Callback) {
        // An exception from game code is logged here and does not escape into the routine. The
        // second handler covers types not derived from std::exception.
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

// Written before the callback runs, so the result is in the trace even when the callback throws.
void AdTask::traceResult(bool isReqSucc, bool isRewarded, Advertiser ad) const {
    engine::Trace::write(engine::TraceRecord("ad")
                             .add("op", "result")
                             .add("format", adTypeName(AdType))
                             .add("ok", isReqSucc)
                             .add("rewarded", isRewarded)
                             .add("network", advertiserName(ad)));
}
