#pragma once
// The three ad network stand-ins of one run: a sandbox per network under the run's profile, the
// three SDKs installed as the game's instances, and the frame system that drives them.

#include <cstdint>
#include <memory>

#include "services/adnetworks/AdSandboxProfile.h"

namespace engine {
class World;
}

namespace services {

class AdSandbox;
class AdScreenPresenter;
class AdSandboxSystem;
class AdmobSdk;
class FbAdSdk;
class UnityAdsSdk;

class AdNetworks {
public:
    /// `seed`: the run's seed, for the fill draws. `phone`: the third network's SDK runs only on
    /// phones. `onScreen`: a windowed run, whose ads show on the window for the person in front of
    /// it. Registers its system with `world`.
    AdNetworks(engine::World& world, AdSandboxProfile profile, std::uint32_t seed, bool phone, bool onScreen = false);
    /// Uninstalls the SDKs; the world must still be alive or already gone with its systems.
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    AdSandbox& admobSandbox() { return *m_admobSandbox; }
    AdSandbox& fbSandbox() { return *m_fbSandbox; }
    AdSandbox& unitySandbox() { return *m_unitySandbox; }
    AdmobSdk& admob() { return *m_admob; }
    FbAdSdk& fb() { return *m_fb; }
    UnityAdsSdk& unity() { return *m_unity; }
    /// The window's presenter; null headless.
    AdScreenPresenter* presenter() { return m_presenter.get(); }

    /// Forgets the world (call when it is destroyed first).
    void detachWorld() { m_world = nullptr; }

private:
    engine::World* m_world;
    std::unique_ptr<AdSandbox> m_admobSandbox;
    std::unique_ptr<AdSandbox> m_fbSandbox;
    std::unique_ptr<AdSandbox> m_unitySandbox;
    std::unique_ptr<AdmobSdk> m_admob;
    std::unique_ptr<FbAdSdk> m_fb;
    std::unique_ptr<UnityAdsSdk> m_unity;
    std::unique_ptr<AdSandboxSystem> m_system;
    std::unique_ptr<AdScreenPresenter> m_presenter;
};

}  // namespace services
