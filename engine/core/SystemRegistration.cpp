/*
 * Adds the system to the world's frame phases on construction and removes it on destruction.
 */
#include "engine/core/SystemRegistration.h"

#include "engine/core/World.h"

namespace engine {

SystemRegistration::SystemRegistration(World& world, System& system) : m_world(world), m_system(system) {
    m_world.addSystem(&m_system);
}

SystemRegistration::~SystemRegistration() { m_world.removeSystem(&m_system); }

}  // namespace engine
