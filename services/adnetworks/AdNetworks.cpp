/*
 * Builds one run's simulated ad networks and takes them down again. Each SDK works on its own
 * sandbox, and one system registered with the world covers all the sandboxes. Later objects point
 * to earlier ones, so the order of construction and teardown matters.
 */
#include "services/adnetworks/AdNetworks.h"

#include "engine/core/World.h"
#include "services/adnetworks/AdSandbox.h"
#include "services/adnetworks/AdSandboxSystem.h"
#include "services/adnetworks/AdScreenPresenter.h"
#include "services/adnetworks/AdmobSdk.h"
#include "services/adnetworks/FbAdSdk.h"
#include "services/adnetworks/UnityAdsSdk.h"

namespace services {

AdNetworks::AdNetworks(engine::World& world, AdSandboxProfile profile, std::uint32_t seed, bool phone, bool onScreen)
    : m_world(&world) {
    m_admobSandbox = std::make_unique<AdSandbox>(AdmobSdk::kNetwork, profile, seed);
    m_fbSandbox = std::make_unique<AdSandbox>(FbAdSdk::kNetwork, profile, seed);
    // The profile is copied for the first two sandboxes and moved into the last; moving it earlier
    // would leave the others a moved-from profile.
    m_unitySandbox = std::make_unique<AdSandbox>(UnityAdsSdk::kNetwork, std::move(profile), seed);
    m_admob = std::make_unique<AdmobSdk>(*m_admobSandbox);
    m_fb = std::make_unique<FbAdSdk>(*m_fbSandbox);
    m_unity = std::make_unique<UnityAdsSdk>(*m_unitySandbox, phone);
    AdmobSdk::setInstance(m_admob.get());
    FbAdSdk::setInstance(m_fb.get());
    UnityAdsSdk::setInstance(m_unity.get());
    m_system = std::make_unique<AdSandboxSystem>(
        std::vector<AdSandbox*>{m_admobSandbox.get(), m_fbSandbox.get(), m_unitySandbox.get()});
    world.addSystem(m_system.get());
    if (onScreen) m_presenter = std::make_unique<AdScreenPresenter>(world);
}

AdNetworks::~AdNetworks() {
    m_presenter.reset();
    // The system leaves the world while it still exists. The sandboxes are destroyed after this
    // body, as members, so they outlive the SDKs that refer to them.
    if (m_world) m_world->removeSystem(m_system.get());
    // The SDKs uninstall themselves as they go.
    m_unity.reset();
    m_fb.reset();
    m_admob.reset();
}

}  // namespace services
