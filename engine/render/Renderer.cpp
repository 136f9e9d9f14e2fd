#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

Renderer::Renderer(World& world) : m_world(world) { m_world.addSystem(this); }

Renderer::~Renderer() { m_world.removeSystem(this); }

void Renderer::frameStart() {
    // Before input and physics, so that projections made during the frame use this frame's size.
    glm::ivec2 size = pixelSize();
    for (Camera* c : m_world.findObjectsOfType<Camera>(true))
        c->setPixelSize(size.x, size.y);
}

}  // namespace engine
