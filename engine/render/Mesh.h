#pragma once
// A triangle mesh that mesh renderers draw: vertex positions, normals and texture coordinates with
// their bounds. A triangle's front is the side that cross(b − a, c − a) of its corners a, b, c
// points to; the renderer culls the back of opaque meshes. Meshes are shared and immutable; the GL renderer uploads
// each one once, keyed by its serial.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/MeshData.h"

namespace engine {

class AssetDatabase;

class Mesh {
public:
    /// Missing normals are computed from the triangles; missing texture coordinates are zero.
    Mesh(MeshData data, std::string name);

    const MeshData& data() const { return m_data; }
    const std::string& name() const { return m_name; }
    /// Unique for the life of the process.
    std::uint64_t serial() const { return m_serial; }
    /// Corners of the box around every vertex, in the mesh's own space.
    const glm::vec3& boundsMin() const { return m_min; }
    const glm::vec3& boundsMax() const { return m_max; }
    int triangleCount() const { return static_cast<int>(m_data.indices.size() / 3); }
    /// A coarser copy drawn instead when the mesh covers only a few pixels, or nullptr.
    const std::shared_ptr<const Mesh>& lowDetail() const { return m_lowDetail; }
    void setLowDetail(std::shared_ptr<const Mesh> coarse) { m_lowDetail = std::move(coarse); }

    /// A mesh made in code, by name: "Sphere" (diameter 1), "Box" (1 × 1 × 1), "Plane" (1 × 1,
    /// facing up), "Cylinder" (diameter 1, height 1), "RoundedBox" (1 × 1 × 1, rounded edges),
    /// "Ring" (outer diameter 1, flat, facing up), "Water" (a finely divided plane), or a mesh
    /// of a registered generator whose prefix the name starts with. nullptr for any other name.
    /// Each name is made once and cached.
    static std::shared_ptr<const Mesh> builtin(std::string_view name);
    /// Makes the mesh of a generated name (the whole name), or nullptr when the rest of the name
    /// means nothing to it. Called at most once per name, on any thread.
    using Generator = std::function<std::shared_ptr<const Mesh>(std::string_view name)>;
    /// Lets the game add generated meshes: every built-in name that starts with `prefix` (and is
    /// none of the shapes above) is asked of `make`; the longest matching prefix wins, and a
    /// prefix registered again replaces its generator. Names already made stay cached.
    static void addGenerator(std::string prefix, Generator make);
    /// A built-in mesh, or a mesh file "<path>.json" ({"positions": [[x, y, z], …], "normals": …,
    /// "uvs": [[u, v], …], "indices": [i, …]}) under the asset root, cached. nullptr (logged).
    static std::shared_ptr<const Mesh> find(std::string_view name, AssetDatabase* assets);
    /// Mesh data written as JSON (the form above); nothing, with the reason in `error`, when malformed.
    static std::optional<MeshData> parse(const nlohmann::json& json, std::string& error);

private:
    MeshData m_data;
    std::string m_name;
    std::uint64_t m_serial;
    glm::vec3 m_min{0.0f};
    glm::vec3 m_max{0.0f};
    std::shared_ptr<const Mesh> m_lowDetail;
};

}  // namespace engine
