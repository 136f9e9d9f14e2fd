#pragma once
// Runs the virtual cameras of a World after the after-frame hooks: each live virtual camera moves
// its state towards its target, then every CameraBrain drives its camera from the best of them.
// It also keeps the camera impulses until they have died away.
//
//   engine::CameraRigSystem rig(world);  // registers itself; destroy it before the world

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/core/System.h"
#include "engine/render/CameraImpulseSource.h"

namespace engine {

class CameraBrain;
class VirtualCamera;
class World;

class CameraRigSystem : public System {
public:
    explicit CameraRigSystem(World& world);
    ~CameraRigSystem() override;
    CameraRigSystem(const CameraRigSystem&) = delete;
    CameraRigSystem& operator=(const CameraRigSystem&) = delete;

    void lateFrame() override;
    SystemOrder order() const override { return SystemOrder::CameraRig; }

    // Registration (virtual cameras and brains do it themselves when enabled and disabled)
    void add(VirtualCamera& camera);
    void remove(VirtualCamera& camera);
    void add(CameraBrain& brain);
    void remove(CameraBrain& brain);

    // Impulses
    void addImpulse(const CameraImpulse& impulse);
    /// Sum of the displacements of every running impulse at `position`, in world units.
    glm::vec3 impulseDisplacementAt(const glm::vec3& position) const;
    int runningImpulses() const { return static_cast<int>(m_impulses.size()); }

private:
    World& m_world;
    std::vector<ComponentRef<VirtualCamera>> m_cameras;  // in the order they became live
    std::vector<ComponentRef<CameraBrain>> m_brains;
    std::vector<CameraImpulse> m_impulses;
    std::vector<VirtualCamera*> m_live;  // scratch of lateFrame
};

/// Registers VirtualCamera, CameraBrain, CameraImpulseSource and CameraImpulseListener and their
/// scene-set fields for templates.
void registerCameraRigTypes();

}  // namespace engine
