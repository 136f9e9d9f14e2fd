#pragma once
// What one frame draws, gathered from the active objects of the loaded scenes and put in drawing
// order for a camera: opaque things grouped by shader and picture, transparent things from the
// farthest to the nearest, the blob shadows with the surface each falls on. Pure CPU work, kept
// apart from GL so that it can be measured and tested headless.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class BlobShadow;
class Camera;
class Drawable;
class Light;
class Material;
class Mesh;
class ParticleRenderer;
class RenderSettings;
class World;

class RenderQueue {
public:
    enum class Kind { Mesh, Sprite, Particles };

    struct Item {
        Kind kind = Kind::Mesh;
        Drawable* drawable = nullptr;
        const Material* material = nullptr;
        const Mesh* mesh = nullptr;  // Mesh items
        glm::mat4 model{1.0f};
        float depth = 0.0f;  // distance along the camera's forward axis to the centre
    };
    /// Meshes left out by the last sortFor because the camera cannot see them.
    int culled() const { return m_culled; }

    struct ShadowSpot {
        glm::vec3 position{0.0f};  // on the receiving surface
        float radius = 0.5f;       // world units
        float opacity = 0.0f;      // 0..1
    };

    /// Gathers the scene (every active, enabled camera, light, renderer and shadow).
    void collect(const World& world);
    /// Orders what was gathered for drawing through `camera`, leaving out meshes wholly outside
    /// its view.
    void sortFor(const Camera& camera);

    const std::vector<Camera*>& cameras() const { return m_cameras; }  // by increasing depth
    const Light* light() const { return m_light; }
    const RenderSettings* settings() const { return m_settings; }
    const std::vector<Item>& opaque() const { return m_opaque; }
    const std::vector<Item>& water() const { return m_water; }
    /// Back to front.
    const std::vector<Item>& transparent() const { return m_transparent; }
    const std::vector<ShadowSpot>& shadows() const { return m_shadows; }

private:
    void visit(const class GameObject& object);
    void placeShadows();

    std::vector<Camera*> m_cameras;
    const Light* m_light = nullptr;
    const RenderSettings* m_settings = nullptr;
    std::vector<Item> m_items;
    std::vector<const BlobShadow*> m_casters;
    struct Receiver {
        glm::vec3 min, max;
        const class GameObject* object;
    };
    std::vector<Receiver> m_receivers;
    std::vector<Item> m_opaque;
    std::vector<Item> m_water;
    std::vector<Item> m_transparent;
    std::vector<ShadowSpot> m_shadows;
    int m_culled = 0;
};

}  // namespace engine
