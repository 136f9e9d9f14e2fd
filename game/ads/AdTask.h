#pragma once
// One ad request walking its ordered list of (network, unit) entries until a network reports
// success or the list runs out.
//
// Timing the game relies on: each step of the walk waits one frame before asking its network, and
// the result reaches the game's callback one frame after it was handed over, in the main loop,
// never inside the request call or an SDK event, and at most once. An empty list, or a list whose
// every network fails at once, is answered (false, false, AdMob) after 2 frames + 1 per entry.
//
// The silence guard, so that a request can never hang for good: a network that reports nothing
// for kSilenceSeconds of real time after it was asked is treated as failed and the next one is
// asked; a network that reported its ad open and then nothing for kSilenceSeconds after the ad
// left the screen ends the request as failed. Time while the app is paused (on a device a
// full-screen ad covers it) does not count. The adapter whose turn the guard ended forgets the
// task, so its late answers move nothing; a finished task asks no further network.
//
// Tasks are shared: the manager keeps each open task until its callback ran, and an adapter keeps
// the task it currently serves. The sequences of the walk run on the live ad manager.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ads/AdCallback.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/AdShow.h"
#include "game/ads/AdType.h"

class AdTask : public std::enable_shared_from_this<AdTask> {
public:
    /// Real seconds of complete silence from the asked network after which the walk moves on.
    static constexpr double kSilenceSeconds = 30.0;

    /// The entry being tried; empty until the first step.
    AdShow Current;
    /// The format.
    ::AdType AdType = ::AdType::Banner;
    /// The placement of rewarded requests; Banner (unused) for the other formats.
    AdPlacement Placement = AdPlacement::Banner;
    /// The game's callback; may be empty.
    AdCallback Callback;
    /// The manager's own list: a rebuild while the task walks is seen by the task.
    std::shared_ptr<std::vector<AdShow>> AdList;
    /// Position of Current in AdList; -1 before the first step.
    std::int32_t CurrentAdIdx = -1;
    /// Set by an adapter when its network reports an earned reward during the show.
    bool HasReward = false;

    AdTask(::AdType type, std::shared_ptr<std::vector<AdShow>> list, AdCallback callback);

    // What adapters report
    /// The current network cannot serve: the next entry is asked one frame later.
    void ReqNextAd();
    /// The ad was shown (non-rewarded formats): delivers (true, false, ad).
    void OnAdCompletedSuccess(Advertiser ad);
    /// A rewarded ad ended: delivers (true, isRewarded, ad).
    void OnAdCompletedSuccess(bool isRewarded, Advertiser ad);
    /// Delivers the three values.
    void OnFinished(bool isReqSucc, bool isRewarded, Advertiser ad);
    /// The network reported something that is not a result yet (the ad opened, a reward is
    /// coming): the silence guard then waits for the ad to leave the screen before it counts.
    void ReportActivity();

    /// True once a result was handed over; later results are dropped.
    bool IsFinished() const { return m_isFinished; }
    void SetIsFinished(bool finished) { m_isFinished = finished; }

private:
    static engine::Routine ReqNextAdCo(std::shared_ptr<AdTask> task);
    static engine::Routine CallbackCo(std::shared_ptr<AdTask> task, bool isReqSucc, bool isRewarded, Advertiser ad);
    static engine::Routine SilenceGuardCo(std::shared_ptr<AdTask> task, std::uint64_t turn);
    /// The guard ends the turn of a network that stayed silent.
    void endSilentTurn(std::uint64_t turn);
    /// Asks the adapter of Current with the format's operation.
    void askCurrent();
    void traceResult(bool isReqSucc, bool isRewarded, Advertiser ad) const;

    bool m_isFinished = false;
    std::uint64_t m_reports = 0;     // everything the networks reported, counted
    std::uint64_t m_turn = 0;        // networks asked so far; the current one's turn
    std::uint64_t m_openedTurn = 0;  // the turn in which a network last reported its ad open
};
