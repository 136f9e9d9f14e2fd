#pragma once
// Meshes made in code. Every shape is centred on its origin; triangles wind so that their
// outside faces the viewer (the renderer culls back faces).

#include <glm/glm.hpp>

#include "engine/core/MeshData.h"

namespace engine::primitives {

/// A UV sphere of the given radius. u runs once around (u = 0 on −x, 0.25 facing −z, increasing
/// towards +x there, so a picture reads left to right from a camera looking along +z), v from the
/// top pole (0) to the bottom (1); `uvRect` (u0, v0, u1, v1) maps that range into part of a texture.
MeshData sphere(float radius = 0.5f, int segments = 32, int rings = 20, glm::vec4 uvRect = {0, 0, 1, 1});
/// A box of the given full size; each face carries the whole texture.
MeshData box(glm::vec3 size = glm::vec3(1.0f));
/// A flat rectangle in the x–z plane facing +y, divided into `divisions` × `divisions` squares.
/// u runs along x, v along z, once over the whole plane.
MeshData plane(glm::vec2 size = glm::vec2(1.0f), int divisions = 1);
/// A closed cylinder standing on the y axis.
MeshData cylinder(float radius = 0.5f, float height = 1.0f, int segments = 32);
/// A box whose edges and corners are rounded with `radius` (at most half the smallest side).
MeshData roundedBox(glm::vec3 size = glm::vec3(1.0f), float radius = 0.1f, int cornerSegments = 4);
/// A flat ring in the x–z plane facing +y, between two radii.
MeshData ring(float innerRadius = 0.35f, float outerRadius = 0.5f, int segments = 48);
/// A rectangle in the x–y plane facing −z (towards a camera that looks along +z): sprites.
MeshData quad(glm::vec2 size = glm::vec2(1.0f));

}  // namespace engine::primitives
