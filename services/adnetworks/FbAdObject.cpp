/*
 * Keeps an ad's load state and filters its events by who is still around. LoadAd marks the ad as
 * loading, a fill records the flag and the time, and beginShow consumes them for one show. Load
 * and show events alike pass through raise, which drops them once the SDK, the ad or its
 * registered owner is gone.
 */
#include "services/adnetworks/FbAdObject.h"

#include "services/adnetworks/FbAdSdk.h"

namespace services {

void FbAdObject::Register(const engine::GameObject* owner) {
    m_owner = owner;
    m_registered = true;
}

void FbAdObject::raise(const char* event, const std::function<void()>& handler) {
    FbAdSdk* sdk = FbAdSdk::instance();
    // An ad that was never registered has no owner to lose, so its events are not held back.
    if (!sdk || m_disposed || (m_registered && !m_owner.alive())) return;
    sdk->sandbox().raise(m_placement, event, handler);
}

std::function<void()> FbAdObject::step(const char* event, std::function<void()> handler) {
    std::weak_ptr<FbAdObject> self = weak_from_this();
    return [self, event, handler = std::move(handler)] {
        if (auto ad = self.lock()) ad->raise(event, handler);
    };
}

void FbAdObject::LoadAd() {
    FbAdSdk* sdk = FbAdSdk::instance();
    if (!sdk || m_disposed || m_loading || IsValid()) return;
    m_loading = true;
    std::weak_ptr<FbAdObject> self = weak_from_this();
    sdk->sandbox().load(m_placement, [self](bool filled) {
        auto ad = self.lock();
        FbAdSdk* s = FbAdSdk::instance();
        if (!ad || !s) return;
        ad->m_loading = false;
        if (filled) {
            // This may run on a disposed ad: loaded() then masks the flag and raise drops the
            // event.
            ad->m_loaded = true;
            ad->m_loadedAt = s->sandbox().now();
            ad->raise("didLoad", ad->DidLoad);
            return;
        }
        const std::string error = ad->m_placement.empty() ? "Invalid placement id" : "No fill";
        ad->raise("didFailWithError", [&] {
            if (ad->DidFailWithError) ad->DidFailWithError(error);
        });
    });
}

bool FbAdObject::IsValid() const {
    FbAdSdk* sdk = FbAdSdk::instance();
    return sdk && loaded() && sdk->sandbox().now() - m_loadedAt < FbAdSdk::kExpirySeconds;
}

bool FbAdObject::beginShow() {
    if (!IsValid()) return false;
    m_loaded = false;
    return true;
}

// Disposal is final: nothing resets the flag, so later loads are refused.
void FbAdObject::Dispose() {
    m_disposed = true;
    m_loaded = false;
}

}  // namespace services
