#pragma once
// Keeps a system that does not register itself (the device, a service's frame system) registered
// with a world for as long as the registration lives. Declared after the system and after the
// World's owner, it leaves the frame phases before either goes.

namespace engine {

class System;
class World;

class SystemRegistration {
public:
    SystemRegistration(World& world, System& system);
    ~SystemRegistration();
    SystemRegistration(const SystemRegistration&) = delete;
    SystemRegistration& operator=(const SystemRegistration&) = delete;

private:
    World& m_world;
    System& m_system;
};

}  // namespace engine
