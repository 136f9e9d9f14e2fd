/*
 * Keeps the enabled virtual cameras, brains and impulses of a world and runs them once per
 * lateFrame(): virtual cameras update first, then brains read the results, then finished impulses
 * go. The lists hold references that are checked for life before use, so a destroyed component
 * drops out by itself.
 */
#include "engine/render/CameraRigSystem.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraImpulseListener.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

CameraRigSystem::CameraRigSystem(World& world) : m_world(world) {
    m_world.addSystem(this);
    // Cameras enabled before the rig existed.
    for (VirtualCamera* c : m_world.findObjectsOfType<VirtualCamera>()) {
        // A component enabled earlier found no rig to register with, so it is collected here.
        if (c->isActiveAndEnabled()) add(*c);
    }
    for (CameraBrain* b : m_world.findObjectsOfType<CameraBrain>()) {
        if (b->isActiveAndEnabled()) add(*b);
    }
}

CameraRigSystem::~CameraRigSystem() { m_world.removeSystem(this); }

void CameraRigSystem::add(VirtualCamera& camera) {
    // Removing first keeps the list free of duplicates and puts a camera that is enabled again at
    // the end, which decides ties of priority in CameraBrain::drive.
    remove(camera);
    m_cameras.emplace_back(&camera);
}

void CameraRigSystem::remove(VirtualCamera& camera) { std::erase(m_cameras, ComponentRef<VirtualCamera>(&camera)); }

void CameraRigSystem::add(CameraBrain& brain) {
    remove(brain);
    m_brains.emplace_back(&brain);
}

void CameraRigSystem::remove(CameraBrain& brain) { std::erase(m_brains, ComponentRef<CameraBrain>(&brain)); }

void CameraRigSystem::addImpulse(const CameraImpulse& impulse) { m_impulses.push_back(impulse); }

glm::vec3 CameraRigSystem::impulseDisplacementAt(const glm::vec3& position) const {
    double now = m_world.time().gameTime();
    glm::vec3 sum(0.0f);
    for (const CameraImpulse& i : m_impulses)
        sum += i.displacementAt(position, now);
    return sum;
}

void CameraRigSystem::lateFrame() {
    float dt = m_world.time().deltaTime();
    m_live.clear();
    // Dead references go first, because the loop below uses get() without a null check.
    std::erase_if(m_cameras, [](const ComponentRef<VirtualCamera>& c) { return !c.alive(); });
    for (const auto& ref : m_cameras) {
        VirtualCamera* c = ref.get();
        if (!c->isLive()) continue;
        c->updateState(dt);
        m_live.push_back(c);
    }
    std::erase_if(m_brains, [](const ComponentRef<CameraBrain>& b) { return !b.alive(); });
    for (const auto& ref : m_brains) {
        CameraBrain* b = ref.get();
        if (b->isActiveAndEnabled()) b->drive(m_live, dt);
    }
    double now = m_world.time().gameTime();
    // Impulses are dropped after the brains have been driven, as driving them reads the impulses.
    std::erase_if(m_impulses, [now](const CameraImpulse& i) { return i.over(now); });
}

void registerCameraRigTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    VirtualCamera::Bind(registry);
    CameraBrain::Bind(registry);
    CameraImpulseSource::Bind(registry);
    CameraImpulseListener::Bind(registry);
}

}  // namespace engine
