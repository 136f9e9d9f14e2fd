/*
 * Finds the mesh on the same object and computes its world-space box from the mesh's local bounds
 * and the object's matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const { return gameObject().getComponent<MeshFilter>(); }

bool MeshRenderer::worldBounds(glm::vec3& min, glm::vec3& max) const {
    MeshFilter* f = filter();
    // On false, `min` and `max` are left untouched.
    if (!f || !f->mesh) return false;
    const glm::mat4 m = gameObject().transform().localToWorld();
    const glm::vec3 lo = f->mesh->boundsMin(), hi = f->mesh->boundsMax();
    // The box around the eight transformed corners.
    glm::vec3 centre = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
    glm::vec3 half = (hi - lo) * 0.5f;
    glm::vec3 extent(0.0f);
    // m[j][i] is column j, row i. Absolute values add up the largest reach of each local axis
    // along world axis i: a unit box turned 45° about y gets an x extent of 0.707 · 0.5 + 0.707 ·
    // 0.5 ≈ 0.707.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            extent[i] += std::abs(m[j][i]) * half[j];
    }
    min = centre - extent;
    max = centre + extent;
    return true;
}

void MeshRenderer::Bind(TypeRegistry& registry) {
    registry.component<MeshRenderer>("MeshRenderer")
        .field("material", [](MeshRenderer& d, const FieldReader& r) { d.setSharedMaterial(Material::read(r)); })
        .field("sortingOrder", &MeshRenderer::sortingOrder)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
