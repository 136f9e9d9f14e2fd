#pragma once
// The developer menu's collider outlines: every live collider of the world as wire lines for the
// renderer, in the world's units — a box as its twelve edges, a sphere as three great circles, a
// mesh as its triangles' edges. Solid colliders are green, triggers yellow.

namespace engine {
class Renderer;
class World;
}  // namespace engine

namespace app {

/// Hands this frame's outlines of every active, enabled collider to `renderer`.
void drawColliderOutlines(engine::World& world, engine::Renderer& renderer);

}  // namespace app
