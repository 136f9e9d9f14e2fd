#pragma once
// The second network's interstitial: created for a placement id, registered with the scene object
// that receives its callbacks, loaded, valid while loaded and younger than an hour, shown once,
// disposed. A shown ad logs its impression, may be clicked, and closes.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ObjectRef.h"

namespace services {

class FbInterstitialAd : public std::enable_shared_from_this<FbInterstitialAd> {
public:
    static std::shared_ptr<FbInterstitialAd> Create(std::string placementId);

    // Events
    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdWillLogImpression;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;

    // Operations
    /// Events come only while `owner` lives.
    void Register(const engine::GameObject* owner);
    void LoadAd();
    bool IsValid() const;
    /// Shows a valid ad; false (and nothing happens) otherwise.
    bool Show();
    void Dispose();

    const std::string& placementId() const { return m_placement; }

private:
    explicit FbInterstitialAd(std::string placementId) : m_placement(std::move(placementId)) {}
    void raise(const char* event, const std::function<void()>& handler);

    std::string m_placement;
    engine::ObjectRef m_owner;
    bool m_registered = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_disposed = false;
    double m_loadedAt = 0.0;
};

}  // namespace services
