#pragma once
// Which mesh an object shows; its MeshRenderer draws it. Set from a template as a built-in name
// ("Sphere", or a name a generator registered by the game makes), a mesh file's asset path, or
// inline mesh data.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    std::shared_ptr<const Mesh> mesh;

    /// Reads the "mesh" field: a name or path, or {"positions": …, "indices": …}.
    static std::shared_ptr<const Mesh> read(const FieldReader& reader);
};

}  // namespace engine
