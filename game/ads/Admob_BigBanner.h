#pragma once
// The first network's big banner: one 300 × 250 rectangle at the bottom, loaded hidden ahead of
// time and shown when the game asks for it. Owned (shared) by its AdMob adapter.

#include <memory>
#include <string>

#include "services/adnetworks/AdmobBannerView.h"

class AdMob;
class AdTask;

class Admob_BigBanner : public std::enable_shared_from_this<Admob_BigBanner> {
public:
    /// The owning adapter; it outlives this object.
    AdMob* admob = nullptr;
    /// The big banner unit id; empty: nothing is ever requested.
    std::string unitid_banner;
    /// The current view; empty until the first request.
    std::shared_ptr<services::AdmobBannerView> bannerView;
    /// The current view has loaded.
    bool m_loaded = false;
    /// The game wants the big banner visible.
    bool m_show = false;

    /// Stores both and forgets what was loaded or wanted.
    void Init(AdMob* ad, std::string id);
    /// Replaces the view by a new one and loads it hidden.
    void RequestBanner();
    /// Shows a loaded view and reports success to `task` (if any); otherwise requests one and
    /// passes the task on.
    void ShowBanner(const std::shared_ptr<AdTask>& task);
    void HideBanner();
    /// A view exists and has loaded.
    bool IsReady();
    void OnDestroy();

    // The view's events
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
};
