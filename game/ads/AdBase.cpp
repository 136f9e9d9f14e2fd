/*
 * Passes each request on at once through ReqNextAd, inside the show call itself, so the task must
 * not be null; AdMob uses the big banner version until its own banner object exists.
 */
#include "game/ads/AdBase.h"

#include "game/ads/AdTask.h"

bool AdBase::ShowBigBanner(std::shared_ptr<AdTask> task) {
    task->ReqNextAd();
    return false;
}

bool AdBase::ShowBanner(std::shared_ptr<AdTask> task, int /*idIdx*/) {
    task->ReqNextAd();
    return false;
}

bool AdBase::ShowInterstitial(std::shared_ptr<AdTask> task, int /*idIdx*/) {
    task->ReqNextAd();
    return false;
}

bool AdBase::ShowRewardedVideo(std::shared_ptr<AdTask> task, int /*idIdx*/) {
    task->ReqNextAd();
    return false;
}

bool AdBase::ShowRewardedInterstitialAd(std::shared_ptr<AdTask> task, int /*idIdx*/) {
    task->ReqNextAd();
    return false;
}
