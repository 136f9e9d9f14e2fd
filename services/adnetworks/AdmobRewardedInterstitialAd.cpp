/*
 * Loads and shows an ad object that is created only when a load fills: LoadAd hands it, stamped
 * with its load time, to the completion handler, and Show spends it. A show plays through the
 * sandbox or, when the ad is used or too old, reports a failure instead. The event closures hold
 * the ad weakly, so the caller must keep the pointer it received until the show is over.
 */
#include "services/adnetworks/AdmobRewardedInterstitialAd.h"

#include "services/adnetworks/AdmobRewardedAd.h"
#include "services/adnetworks/AdmobSdk.h"

namespace services {

void AdmobRewardedInterstitialAd::LoadAd(const std::string& unitId, LoadHandler done) {
    AdmobSdk* sdk = AdmobSdk::instance();
    // Without an SDK `done` is never called, so a caller cannot count on an answer.
    if (!sdk) return;
    sdk->sandbox().load(unitId, [unitId, done = std::move(done)](bool filled) {
        AdmobSdk* s = AdmobSdk::instance();
        if (!s) return;
        std::shared_ptr<AdmobRewardedInterstitialAd> ad;
        std::string error;
        if (filled)
            ad.reset(new AdmobRewardedInterstitialAd(unitId, s->sandbox().now()));
        else
            error = unitId.empty() ? "Invalid ad unit id." : "No fill.";
        s->sandbox().raise(unitId, filled ? "loaded" : "failedToLoad", [&] {
            if (done) done(ad, error);
        });
    });
}

void AdmobRewardedInterstitialAd::Show(std::function<void(const AdmobReward& reward)> onReward) {
    AdmobSdk* sdk = AdmobSdk::instance();
    if (!sdk || m_destroyed) return;
    AdSandbox& sandbox = sdk->sandbox();
    std::weak_ptr<AdmobRewardedInterstitialAd> self = weak_from_this();
    // An ad loaded at 50 fails here from 3650 on. One that is both shown and expired is reported
    // as shown.
    if (m_shown || sandbox.now() - m_loadedAt >= kExpirySeconds) {
        const std::string message = m_shown ? "The ad has already been shown." : "The ad has expired.";
        sandbox.after(0.0, [self, message] {
            auto ad = self.lock();
            AdmobSdk* s = AdmobSdk::instance();
            if (!ad || !s || ad->m_destroyed) return;
            s->sandbox().raise(ad->m_unit, "failedToPresent", [&] {
                if (ad->OnAdFailedToPresentFullScreenContent) ad->OnAdFailedToPresentFullScreenContent(message);
            });
        });
        return;
    }
    // Set before playing, so a second Show takes the failure branch even while the first still
    // runs.
    m_shown = true;
    auto raise = [self](const char* event, std::function<void(AdmobRewardedInterstitialAd&)> handler) {
        return [self, event, handler = std::move(handler)] {
            auto ad = self.lock();
            AdmobSdk* s = AdmobSdk::instance();
            if (ad && s && !ad->m_destroyed) s->sandbox().raise(ad->m_unit, event, [&] { handler(*ad); });
        };
    };
    AdSandbox::ShowSteps steps;
    // raise only builds a closure, hence the trailing calls. Each closure checks the ad afresh, so
    // destroying it in the presented handler suppresses the paid event.
    steps.opened = [self, raise] {
        raise("presented", [](AdmobRewardedInterstitialAd& ad) {
            if (ad.OnAdDidPresentFullScreenContent) ad.OnAdDidPresentFullScreenContent();
        })();
        raise("paidEvent", [](AdmobRewardedInterstitialAd& ad) {
            if (ad.OnPaidEvent) ad.OnPaidEvent();
        })();
    };
    steps.rewarded = raise("userEarnedReward", [onReward = std::move(onReward)](AdmobRewardedInterstitialAd&) {
        if (onReward) onReward(AdmobRewardedAd::sandboxReward());
    });
    steps.closed = raise("dismissed", [](AdmobRewardedInterstitialAd& ad) {
        if (ad.OnAdDidDismissFullScreenContent) ad.OnAdDidDismissFullScreenContent();
    });
    sandbox.play(m_unit, true, std::move(steps));
}

void AdmobRewardedInterstitialAd::Destroy() { m_destroyed = true; }

}  // namespace services
