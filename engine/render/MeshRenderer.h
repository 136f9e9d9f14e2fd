#pragma once
// Draws the mesh of the object's MeshFilter with its material.

#include "engine/render/Drawable.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Drawable {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Blob shadows of other objects fall on this one (roads do, water does not).
    bool receiveShadows = true;

    /// The mesh filter on the same object, or nullptr.
    MeshFilter* filter() const;
    /// The world-space box around the mesh; false when there is no mesh.
    bool worldBounds(glm::vec3& min, glm::vec3& max) const;
};

}  // namespace engine
