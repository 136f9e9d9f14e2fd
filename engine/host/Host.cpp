/*
 * Creates the engine's parts on request and ties their lifetimes together. Most parts receive the
 * World when they are constructed, so it exists before them. Small helper members undo links
 * between parts, such as the store instance and the interface's pointer handler, when they are
 * destroyed. The asserts guard the rule of one request per part and vanish in builds with NDEBUG,
 * so callers must keep to it themselves.
 */
#include "engine/host/Host.h"

#include <cassert>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/CameraRigSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Window.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Host::StoreInstance::StoreInstance(PreferenceStore* store) : m_store(store) { PreferenceStore::setInstance(m_store); }

Host::StoreInstance::~StoreInstance() {
    // Clears the instance only while it is still this store, so one set by someone else in the
    // meantime survives.
    if (PreferenceStore::instance() == m_store) PreferenceStore::setInstance(nullptr);
}

Host::PointerLink::~PointerLink() {
    if (m_input) m_input->removeListener(m_id);
}

Host::Host(const WorldOptions& options) : m_world(std::make_unique<World>(options)) {}

Host::Host(const WorldOptions& options, std::unique_ptr<PreferenceStore> store)
    : m_store(std::move(store)),
      m_storeInstance(m_store ? std::make_unique<StoreInstance>(m_store.get()) : nullptr),
      m_world(std::make_unique<World>(options)) {}

// Runs before any member is destroyed, so the objects' hooks still find the systems. After an
// owner's own shutdownObjects call this is a second World::shutdown.
Host::~Host() { shutdownObjects(); }

void Host::shutdownObjects() { m_world->shutdown(); }

PreferenceStore& Host::useStore(std::unique_ptr<PreferenceStore> store) {
    assert(!m_store && store);
    m_store = std::move(store);
    m_storeInstance = std::make_unique<StoreInstance>(m_store.get());
    return *m_store;
}

Device& Host::addDevice(const DeviceOptions& options) {
    assert(!m_device);
    m_device = std::make_unique<Device>(options);
    // Device's constructor takes no World, so it is registered separately. The registration is
    // declared after the device and therefore ends first.
    m_deviceRegistration = std::make_unique<SystemRegistration>(*m_world, *m_device);
    return *m_device;
}

PhysicsWorld& Host::addPhysics() {
    assert(!m_physics);
    m_physics = std::make_unique<PhysicsWorld>(*m_world);
    return *m_physics;
}

TweenSystem& Host::addTweens() {
    assert(!m_tweens);
    m_tweens = std::make_unique<TweenSystem>(*m_world);
    return *m_tweens;
}

CameraRigSystem& Host::addCameraRig() {
    assert(!m_cameraRig);
    m_cameraRig = std::make_unique<CameraRigSystem>(*m_world);
    return *m_cameraRig;
}

bool Host::openWindow(const WindowOptions& options) {
    assert(!m_window && !m_renderer);
    m_window = Window::open(options);
    // Returning here leaves both members null, so addNullRenderer can still be called afterwards.
    if (!m_window) return false;
    m_renderer = std::make_unique<GlRenderer>(*m_world, *m_window);
    return true;
}

Renderer& Host::addNullRenderer(glm::ivec2 pixelSize) {
    assert(!m_renderer);
    m_renderer = std::make_unique<NullRenderer>(*m_world, pixelSize);
    return *m_renderer;
}

Input& Host::addInput(bool readSdlEvents) {
    assert(!m_input);
    m_input = std::make_unique<Input>(*m_world, readSdlEvents);
    return *m_input;
}

UiSystem& Host::addInterface() {
    assert(!m_ui);
    m_ui = std::make_unique<UiSystem>(*m_world);
    // The link is made only now: an input added later is not connected to this interface.
    if (m_input) {
        // The handler holds a bare pointer to the interface. m_uiPointer is declared after m_ui
        // and m_input, so it removes the handler while both still exist.
        UiSystem* ui = m_ui.get();
        int id = m_input->addPointerHandler([ui](const PointerEvent& e) { return ui->handlePointer(e); });
        m_uiPointer = std::make_unique<PointerLink>(*m_input, id);
    }
    return *m_ui;
}

AudioSystem& Host::addAudio(std::unique_ptr<AudioOutput> output) {
    assert(!m_audio);
    m_audio = std::make_unique<AudioSystem>(*m_world, std::move(output));
    return *m_audio;
}

}  // namespace engine
