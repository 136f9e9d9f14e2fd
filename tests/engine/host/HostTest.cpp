// The Host's teardown: the objects go first, while every part their last hooks may use is still
// there, whatever order the parts were made in; and the store stops being the store instance
// once the Host is gone.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CameraRigSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

/// The parts a component's last hooks can reach, by name.
std::vector<std::string> partsFound(engine::World& world) {
    // The parts are added in a fixed order, the same as in kEveryPart, because the tests compare
    // the two lists element by element.
    std::vector<std::string> found;
    if (engine::PreferenceStore::instance()) found.push_back("store");
    if (world.findSystem<engine::Device>()) found.push_back("device");
    if (world.findSystem<engine::PhysicsWorld>()) found.push_back("physics");
    if (world.findSystem<engine::TweenSystem>()) found.push_back("tweens");
    if (world.findSystem<engine::CameraRigSystem>()) found.push_back("camera rig");
    if (world.findSystem<engine::Renderer>()) found.push_back("renderer");
    if (world.findSystem<engine::Input>()) found.push_back("input");
    if (world.findSystem<engine::UiSystem>()) found.push_back("interface");
    if (world.findSystem<engine::AudioSystem>()) found.push_back("audio");
    return found;
}

const std::vector<std::string> kEveryPart = {"store",    "device", "physics",   "tweens", "camera rig",
                                             "renderer", "input",  "interface", "audio"};

/// Records which parts its disable and destroy hooks still find.
class LastHooks : public engine::Component {
public:
    // Both pointers may stay null, and the hook then records nothing. A list that is set must
    // outlive the component, since the hooks may run as late as the Host's teardown.
    std::vector<std::string>* atDisable = nullptr;
    std::vector<std::string>* atDestroy = nullptr;

protected:
    void onDisable() override {
        if (atDisable) *atDisable = partsFound(world());
    }
    void onDestroy() override {
        // Assigned and not appended, so the list shows what the latest call found.
        if (atDestroy) *atDestroy = partsFound(world());
        // A last write, as a profile saves itself when it goes.
        if (auto* store = engine::PreferenceStore::instance()) store->setInt("LastHook", 1);
    }
};

using MakePart = std::function<void(engine::Host&)>;

// One maker for each part except the store, which the test hands to the Host's constructor. The
// list can be walked in either direction to change the order of creation.
const std::vector<MakePart> kParts = {
    [](engine::Host& h) { h.addDevice({}); },
    [](engine::Host& h) { h.addPhysics(); },
    [](engine::Host& h) { h.addTweens(); },
    [](engine::Host& h) { h.addCameraRig(); },
    [](engine::Host& h) { h.addNullRenderer(); },
    [](engine::Host& h) { h.addInput(false); },
    [](engine::Host& h) { h.addInterface(); },
    [](engine::Host& h) { h.addAudio(std::make_unique<engine::NullAudioOutput>()); },
};

}  // namespace

TEST(Host, TheObjectsLastHooksFindEveryPartWhateverOrderThePartsWereMadeIn) {
    struct Case {
        const char* name;
        bool reversed;
    };
    for (const Case& c : {Case{"in the members' order", false}, Case{"in the reverse order", true}}) {
        SCOPED_TRACE(c.name);
        // Declared outside the block, because the hooks write into them while the Host is being
        // destroyed at its end.
        std::vector<std::string> atDisable, atDestroy;
        {
            engine::Host host({}, engine::PreferenceStore::openInMemory());
            if (c.reversed) {
                // The reverse walk makes audio first and the device last. If the teardown simply
                // followed the order of creation, one of the two rounds would find parts missing.
                for (auto it = kParts.rbegin(); it != kParts.rend(); ++it)
                    (*it)(host);
            } else {
                for (const MakePart& make : kParts)
                    make(host);
            }
            // A body in the simulation and a running sequence of frames: its teardown reaches
            // into the physics world.
            engine::GameObject* ball = host.world().createObject("Ball");
            ball->addComponent<engine::Rigidbody>()->setMass(1.0f);
            ball->addComponent<engine::SphereCollider>()->setRadius(0.5f);
            auto* hooks = ball->addComponent<LastHooks>();
            hooks->atDisable = &atDisable;
            hooks->atDestroy = &atDestroy;
            // Three frames, 0.05 s in all, let the objects run before the teardown begins.
            for (int i = 0; i < 3; ++i)
                host.world().runFrame(1.0 / 60.0);
            // Shows that all nine parts can be found while the Host is alive, so a part missing
            // from the lists below was lost during the teardown.
            ASSERT_EQ(partsFound(host.world()), kEveryPart);
        }
        // Read after the Host has gone: nothing in the block destroys the ball, so its hooks ran
        // as part of the Host's own destruction.
        EXPECT_EQ(atDisable, kEveryPart);
        EXPECT_EQ(atDestroy, kEveryPart);
    }
}

TEST(Host, TheStoreIsTheInstanceFromItsMakingUntilTheHostHasGone) {
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::openInMemory();
    // The Host takes over the store below, and this plain pointer remains for comparing and
    // reading.
    engine::PreferenceStore* raw = store.get();
    {
        engine::Host host;
        EXPECT_EQ(engine::PreferenceStore::instance(), nullptr) << "a Host without a store leaves the instance alone";
        // Handing over the store is what makes it the instance; opening it in memory did not, as
        // the check before shows.
        host.useStore(std::move(store));
        EXPECT_EQ(engine::PreferenceStore::instance(), raw);
        // Declared after the Host and so gone before it. The explicit shutdownObjects() runs the
        // hook while the list still exists.
        std::vector<std::string> atDestroy;
        auto* hooks = host.world().createObject("Profile")->addComponent<LastHooks>();
        hooks->atDestroy = &atDestroy;
        host.shutdownObjects();
        // This Host was given no other parts, so the store is all the hook can find.
        EXPECT_EQ(atDestroy, std::vector<std::string>{"store"});
        // The Host still owns the store after shutdownObjects(), so raw can be read here; after
        // the block it no longer points to a live store.
        EXPECT_EQ(raw->getInt("LastHook", 0), 1) << "the last hook's write reached the store";
    }
    EXPECT_EQ(engine::PreferenceStore::instance(), nullptr) << "no instance may outlive its store";
}
