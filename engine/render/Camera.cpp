/*
 * Projects world points to pixels and back, and builds the view and projection matrices from the
 * object's transform, the lens and the picture's pixel size. The matrices and the hand-written
 * projections take the same lensFieldOfView() and aspect(), so a point projected here falls on the
 * pixel where it is drawn; change the formula on one side and the other must follow. main() picks
 * one camera out of a world's cameras.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// A zero or negative size is dropped and the last good one kept, so aspect() does not divide by
// zero.
void Camera::setPixelSize(int width, int height) {
    if (width > 0 && height > 0) {
        m_width = width;
        m_height = height;
    }
}

float Camera::lensFieldOfView() const {
    CameraBrain* brain = gameObject().getComponent<CameraBrain>();
    return brain && brain->isActiveAndEnabled() && brain->liveCamera() ? brain->fieldOfView() : fieldOfView;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The engine's space has z forward; GL's view space looks down −z, so z is mirrored.
    glm::mat4 worldToCamera = glm::mat4_cast(glm::inverse(t.rotation()));
    // glm::translate multiplies on the right, so a point is first moved by −position and then
    // rotated.
    worldToCamera = glm::translate(worldToCamera, -t.position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(lensFieldOfView()), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float depth = local.z;
    float tanHalf = std::tan(glm::radians(lensFieldOfView()) * 0.5f);
    // A point in the camera's own plane would divide by zero, so depth is held 1e-6 away from it
    // on its own side; the returned z stays the unclamped local.z.
    if (std::abs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
    float ndcX = local.x / (depth * tanHalf * aspect());
    float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(m_width), (ndcY + 1.0f) * 0.5f * static_cast<float>(m_height),
            local.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec2& screen, float depth) const {
    const Transform& t = transform();
    float tanHalf = std::tan(glm::radians(lensFieldOfView()) * 0.5f);
    float ndcX = screen.x / static_cast<float>(m_width) * 2.0f - 1.0f;
    float ndcY = screen.y / static_cast<float>(m_height) * 2.0f - 1.0f;
    glm::vec3 local(ndcX * depth * tanHalf * aspect(), ndcY * depth * tanHalf, depth);
    return t.position() + t.rotation() * local;
}

void Camera::screenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const {
    origin = screenToWorldPoint(screen, nearClip);
    // Two points under the same pixel, one unit apart in depth, give the direction.
    direction = glm::normalize(screenToWorldPoint(screen, nearClip + 1.0f) - origin);
}

Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        // With equal drawOrder the camera found first stays.
        if (!best || c->drawOrder < best->drawOrder) best = c;
    }
    return best;
}

void Camera::Bind(TypeRegistry& registry) {
    registry.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background)
        .field("drawOrder", &Camera::drawOrder);
}

}  // namespace engine
