#pragma once
// The owner of one run of the engine: the player's store, the World and every engine system, held
// as members in the order they depend on each other, so that they go in the reverse order of
// their declaration and nothing is reset by hand. The program's run (app/Runtime), the benchmarks
// and the test fixtures all build their worlds through it.
//
// It holds engine parts only, since the engine knows nothing above it: the service stand-ins and
// the program's own systems (scenario, replay, bot) belong to whoever owns the Host, declared after
// it, so that they go before it. Such an owner calls shutdownObjects() first in its destructor: the
// objects' last hooks may still reach those stand-ins.
//
// Parts are made on request (a fixture takes only what it needs) and at most once each; whatever
// the order of the requests, teardown follows the members:
//   first   the objects (disable and destroy hooks, while every system is still there),
//   then    sound, the interface's link to the input, the interface, the input, the renderer
//           (its GL objects before the window's context), the window, the camera rig, tweens,
//           physics, the device, the World, and last the store.

#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/SystemRegistration.h"
#include "engine/core/World.h"

namespace engine {

class AudioOutput;
class AudioSystem;
class CameraRigSystem;
class Device;
struct DeviceOptions;
class Input;
class PhysicsWorld;
class PreferenceStore;
class Renderer;
class TweenSystem;
class UiSystem;
class Window;
struct WindowOptions;

class Host {
public:
    /// A world over `options`, without a store (useStore adds one later).
    explicit Host(const WorldOptions& options = {});
    /// The same with the player's store, made the process's store instance until the Host goes
    /// (made before the world, so that everything built after may read it).
    Host(const WorldOptions& options, std::unique_ptr<PreferenceStore> store);
    /// Destroys the objects while every system is still there, then the parts (see above).
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    World& world() { return *m_world; }
    /// Destroys every object now with its last hooks; the systems stay until the Host goes.
    void shutdownObjects();

    // Making the parts (each once; registered with the world for the frame phases)
    /// The player's store, when the Host was made without one: the store instance from now on.
    PreferenceStore& useStore(std::unique_ptr<PreferenceStore> store);
    /// The simulated phone: platform, screen, locale, vibration.
    Device& addDevice(const DeviceOptions& options);
    PhysicsWorld& addPhysics();
    TweenSystem& addTweens();
    CameraRigSystem& addCameraRig();
    /// Opens a window and its GL renderer; false, and neither made, when no window opens.
    bool openWindow(const WindowOptions& options);
    /// A renderer that draws nothing (headless, or where no window opened), of `pixelSize` pixels.
    Renderer& addNullRenderer(glm::ivec2 pixelSize = {540, 960});
    /// The fingers; `readSdlEvents` in a window, fed by hand otherwise.
    Input& addInput(bool readSdlEvents);
    /// The user interface; it receives the input's presses, drags and releases when the input
    /// exists (make the input first).
    UiSystem& addInterface();
    AudioSystem& addAudio(std::unique_ptr<AudioOutput> output);

    // The parts made so far, or nullptr
    PreferenceStore* store() const { return m_store.get(); }
    Device* device() const { return m_device.get(); }
    PhysicsWorld* physics() const { return m_physics.get(); }
    TweenSystem* tweens() const { return m_tweens.get(); }
    CameraRigSystem* cameraRig() const { return m_cameraRig.get(); }
    Window* window() const { return m_window.get(); }
    Renderer* renderer() const { return m_renderer.get(); }
    Input* input() const { return m_input.get(); }
    UiSystem* ui() const { return m_ui.get(); }
    AudioSystem* audio() const { return m_audio.get(); }

private:
    /// Keeps a store as the process's store instance while it lives.
    class StoreInstance {
    public:
        explicit StoreInstance(PreferenceStore* store);
        ~StoreInstance();
        StoreInstance(const StoreInstance&) = delete;
        StoreInstance& operator=(const StoreInstance&) = delete;

    private:
        PreferenceStore* m_store;
    };
    /// The interface's pointer handler on the input, removed before the interface goes.
    class PointerLink {
    public:
        PointerLink() = default;
        PointerLink(Input& input, int listenerId) : m_input(&input), m_id(listenerId) {}
        ~PointerLink();
        PointerLink(const PointerLink&) = delete;
        PointerLink& operator=(const PointerLink&) = delete;

    private:
        Input* m_input = nullptr;
        int m_id = 0;
    };

    // In construction order: each member may use those above it, for its whole life.
    std::unique_ptr<PreferenceStore> m_store;
    std::unique_ptr<StoreInstance> m_storeInstance;
    std::unique_ptr<World> m_world;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<SystemRegistration> m_deviceRegistration;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<TweenSystem> m_tweens;
    std::unique_ptr<CameraRigSystem> m_cameraRig;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<PointerLink> m_uiPointer;
    std::unique_ptr<AudioSystem> m_audio;
};

}  // namespace engine
