#pragma once
// Keeps the bottom banner alive: asks the ad manager for a banner 3 s after start, asks again one
// second after every failure (for as long as it fails), and refreshes a banner of the third
// network every 40 s. The first networks' SDKs refresh their banners themselves.
// One lives for the whole run (kept across scene loads); a second copy destroys its object.

#include "engine/core/Component.h"
#include "game/ads/Advertiser.h"

class BannerAd : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The live instance, or nullptr.
    static BannerAd* Instance() { return s_instance.get(); }

    /// Asks the ad manager for a banner.
    void Require();
    /// The banner request's result.
    void Callback(bool succ, bool reward, Advertiser ad);
    /// Hides the third network's banner and asks again 0.5 s later (when refreshes are allowed).
    void RefreshUnityBanner();
    /// Whether the periodic refresh may hide and request the banner now.
    void SetCanShow(bool can) { m_canShow = can; }

    /// True from a request until its callback.
    bool IsRequiring() const { return m_isRequiring; }

protected:
    void onCreate() override;
    /// Schedules the first request when the analytics switch "show_ad" allows ads.
    void onStart() override;
    void onDestroy() override;

private:
    /// Keeps the interface above the banner strip while a banner shows (false: gives it back).
    static void reserveStrip(bool shown);

    static inline engine::ComponentRef<BannerAd> s_instance;
    bool m_isRequiring = false;
    bool m_canShow = true;
};
