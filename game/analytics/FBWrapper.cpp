/*
 * Brings the social SDK up and switches tracking on, either at once when it is already initialised
 * or through callbacks handed to its init(). Without an SDK it logs a warning and does nothing.
 */
#include "game/analytics/FBWrapper.h"

#include <exception>

#include "engine/core/Log.h"
#include "services/social/SocialSdk.h"

void FBWrapper::Init() {
    try {
        services::SocialSdk* sdk = services::SocialSdk::instance();
        if (!sdk) {
            engine::Log::warning("social SDK: not available; its start is skipped");
            return;
        }
        // The init callback is not used on this path, so activation and tracking are done here
        // directly.
        if (sdk->isInitialized()) {
            sdk->activateApp();
            sdk->setAdvertiserTrackingEnabled(true);
            return;
        }
        // The SDK may call back after the starter is gone: the callbacks hold a weak handle.
        std::weak_ptr<FBWrapper> self = weak_from_this();
        sdk->init(
            [self] {
                if (auto s = self.lock()) s->FB_InitCallback();
            },
            [self](bool shown) {
                if (auto s = self.lock()) s->FB_OnHideUnity(shown);
            });
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("social SDK: start failed: ") + e.what());
    }
}

// Looks the SDK up again because it may have gone since the request.
void FBWrapper::FB_InitCallback() {
    services::SocialSdk* sdk = services::SocialSdk::instance();
    if (!sdk) return;
    if (sdk->isInitialized()) {
        sdk->activateApp();
        engine::Log::info("social SDK initialised for app " + sdk->appId());
    } else {
        engine::Log::info("Failed to Initialize the social SDK");
    }
    // Runs after both outcomes; only the activation above depends on successful initialisation.
    sdk->setAdvertiserTrackingEnabled(true);
}

void FBWrapper::FB_OnHideUnity(bool /*isGameShown*/) {
    if (services::SocialSdk* sdk = services::SocialSdk::instance()) sdk->setAdvertiserTrackingEnabled(true);
}
