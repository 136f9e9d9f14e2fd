#pragma once
// A perspective camera at its object's transform, looking along the object's forward (+z) axis
// with +y up. Screen positions are in pixels with the origin at the bottom-left corner of the
// picture and y up; the renderer keeps the camera's pixel size equal to the window's.

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class World;

class Camera : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    // Lens
    /// Vertical, degrees. A CameraBrain on the same object that has a live virtual camera gives
    /// the lens its field of view instead (see lensFieldOfView).
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;   // world units
    float farClip = 500.0f;  // world units
    /// Background where no sky is drawn.
    Color background = Color::hex(0x87ceeb);
    /// Cameras draw in increasing order; the lowest active one is the main camera.
    int drawOrder = 0;

    /// The field of view drawn and projected with: the brain's when one drives this camera.
    float lensFieldOfView() const;

    // Picture size
    /// Pixel size of the picture the camera draws (set by the renderer; 540 × 960 until then).
    void setPixelSize(int width, int height);
    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    float aspect() const { return static_cast<float>(m_width) / static_cast<float>(m_height); }

    // Matrices (GL conventions: view space looks down −z, clip depth −1..1)
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // Projections
    /// A world point on the screen: x, y in pixels, z its depth in world units in front of the
    /// camera (along its forward axis; negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    /// The world point under screen pixel (x, y) at `depth` world units in front of the camera
    /// (measured along its forward axis, as worldToScreenPoint gives it).
    glm::vec3 screenToWorldPoint(const glm::vec2& screen, float depth) const;
    /// The ray from the camera through screen pixel (x, y): origin on the near plane, unit direction.
    void screenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;

    /// The active camera with the lowest drawOrder in the loaded scenes, or nullptr.
    static Camera* main(const World& world);

private:
    int m_width = 540;
    int m_height = 960;
};

}  // namespace engine
