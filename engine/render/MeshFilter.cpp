/*
 * Turns the "mesh" template field into a mesh: a string goes through Mesh::find() and its caches,
 * an object is parsed on the spot, and null leaves the filter without a mesh.
 */
#include "engine/render/MeshFilter.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<const Mesh> MeshFilter::read(const FieldReader& r) {
    if (r.isNull()) return nullptr;
    if (r.isString()) {
        // Mesh files live in the running world's asset folder (the reader does not expose it).
        World* world = World::currentOrNull();
        // With no current world, only built-in and generated names can be found.
        return Mesh::find(r.string(), world ? &world->assets() : nullptr);
    }
    if (r.isObject()) {
        std::string error;
        std::optional<MeshData> data = Mesh::parse(r.json(), error);
        if (!data) {
            r.error("mesh: " + error);
            return nullptr;
        }
        // Inline data bypasses the caches: two identical objects become two meshes with their own
        // serials.
        return std::make_shared<const Mesh>(std::move(*data), r.where());
    }
    r.error("expected a mesh name or mesh data");
    return nullptr;
}

void MeshFilter::Bind(TypeRegistry& registry) {
    registry.component<MeshFilter>("MeshFilter").field("mesh", [](MeshFilter& f, const FieldReader& r) {
        f.mesh = MeshFilter::read(r);
    });
}

}  // namespace engine
