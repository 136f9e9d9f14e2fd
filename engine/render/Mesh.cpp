/*
 * Builds meshes, fills in their missing attributes and keeps process-wide caches, so that repeated
 * requests share one mesh. find() tries builtin() first, which goes from the cache to the fixed
 * shapes to the registered generators; if that gives nothing, it resolves a file and hands its
 * JSON to parse(). One mutex guards the three maps and is held just for the map accesses, not
 * while geometry is made or a file is loaded.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// Atomic, so meshes constructed on several threads at once still get distinct serials.
std::atomic<std::uint64_t> s_nextSerial{1};

// builtins is keyed by mesh name, files by resolved path. std::less<> lets the maps be searched
// with a string_view without building a std::string first.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> builtins;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> files;
    std::map<std::string, Mesh::Generator, std::less<>> generators;  // by name prefix
};

// A function-local static is created on first use, so addGenerator() also works during static
// initialisation of other files.
Cache& cache() {
    static Cache c;
    return c;
}

// Names must match exactly. builtin() asks here before it looks for a generator, so a generator
// cannot take over one of these names.
std::optional<MeshData> makeBuiltin(std::string_view name) {
    if (name == "Sphere") return primitives::sphere(0.5f, 32, 20);
    if (name == "Box") return primitives::box();
    if (name == "Plane") return primitives::plane();
    if (name == "Cylinder") return primitives::cylinder();
    if (name == "RoundedBox") return primitives::roundedBox(glm::vec3(1.0f), 0.1f, 4);
    if (name == "Ring") return primitives::ring();
    if (name == "Quad") return primitives::quad();
    if (name == "Water") return primitives::plane(glm::vec2(1.0f), 64);
    return std::nullopt;
}

// The generator whose prefix begins `name` (the longest such prefix), or an empty one.
Mesh::Generator generatorFor(Cache& c, std::string_view name) {
    std::lock_guard lock(c.mutex);
    const Mesh::Generator* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, make] : c.generators) {
        // With prefixes "Road" and "RoadBend", the name "RoadBend3" matches both and length 8
        // beats 4. The !best test lets an empty prefix match too, since its length 0 is not
        // greater than bestLength. substr() stops at the end of a short name, which then simply
        // compares unequal.
        if (name.substr(0, prefix.size()) == prefix && (!best || prefix.size() > bestLength)) {
            best = &make;
            bestLength = prefix.size();
        }
    }
    // Returns a copy, because the map entry may be replaced as soon as the lock is released.
    return best ? *best : Mesh::Generator{};
}

// Fills n consecutive floats starting at `out`; callers pass the address of a vector's first
// component. After a false return some of them may already be written, so the result must be
// dropped.
bool readVec(const nlohmann::json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        const nlohmann::json& v = j[static_cast<size_t>(i)];
        // A number beyond float's range would become infinity in every vertex it touches.
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())) return false;
        out[i] = v.get<float>();
    }
    return true;
}

}  // namespace

Mesh::Mesh(MeshData data, std::string name)
    : m_data(std::move(data)), m_name(std::move(name)), m_serial(s_nextSerial++) {
    const size_t n = m_data.positions.size();
    // An array of the wrong length is replaced as a whole, which keeps one entry per vertex.
    if (m_data.uvs.size() != n) m_data.uvs.assign(n, glm::vec2(0.0f));
    if (m_data.normals.size() != n) {
        // Smooth normals: the area-weighted sum of the faces around each vertex.
        m_data.normals.assign(n, glm::vec3(0.0f));
        // Stops before an incomplete last triangle. The indices are used unchecked here, so
        // whoever supplies the data must keep them below the vertex count, as parse() does.
        for (size_t t = 0; t + 2 < m_data.indices.size(); t += 3) {
            std::uint32_t a = m_data.indices[t], b = m_data.indices[t + 1], c = m_data.indices[t + 2];
            // The cross product is left unnormalised because its length is twice the triangle's
            // area: legs of 2 and 1 at a right angle give 2, legs of 1 and 1 give 1, so the larger
            // face weighs double.
            glm::vec3 f =
                glm::cross(m_data.positions[b] - m_data.positions[a], m_data.positions[c] - m_data.positions[a]);
            m_data.normals[a] += f;
            m_data.normals[b] += f;
            m_data.normals[c] += f;
        }
        // A vertex in no triangle, or whose faces cancel out, has a zero sum; normalising that
        // would give NaN, so it points up instead.
        for (glm::vec3& v : m_data.normals)
            v = glm::dot(v, v) > 0.0f ? glm::normalize(v) : glm::vec3(0, 1, 0);
    }
    if (n > 0) {
        // Starts from a real vertex, not from zero, so the box does not stretch to the origin. A
        // mesh without vertices keeps a zero box.
        m_min = m_max = m_data.positions[0];
        for (const glm::vec3& p : m_data.positions) {
            m_min = glm::min(m_min, p);
            m_max = glm::max(m_max, p);
        }
    }
}

std::shared_ptr<const Mesh> Mesh::builtin(std::string_view name) {
    Cache& c = cache();
    {
        // The lock ends with this block: the mutex is not recursive, and a generator called below
        // may itself ask for another mesh.
        std::lock_guard lock(c.mutex);
        if (auto it = c.builtins.find(name); it != c.builtins.end()) return it->second;
    }
    std::shared_ptr<const Mesh> mesh;
    if (std::optional<MeshData> data = makeBuiltin(name)) {
        auto made = std::make_shared<Mesh>(std::move(*data), std::string(name));
        if (name == "Sphere") {
            // Distant balls are a few pixels across: a coarse sphere with the same texture mapping.
            made->setLowDetail(
                std::make_shared<const Mesh>(primitives::sphere(0.5f, 14, 9), std::string(name) + "/low"));
        }
        mesh = std::move(made);
    } else if (Generator make = generatorFor(c, name)) {
        mesh = make(name);
    }
    // A failure is not cached, so a generator registered later can still supply this name.
    if (!mesh) return nullptr;
    std::lock_guard lock(c.mutex);
    // emplace() keeps an entry that is already there, so callers get the cached mesh even if
    // another thread stored its own first.
    return c.builtins.emplace(std::string(name), mesh).first->second;
}

void Mesh::addGenerator(std::string prefix, Generator make) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Assignment through operator[] replaces an earlier generator, where emplace() would keep it.
    c.generators[std::move(prefix)] = std::move(make);
}

std::shared_ptr<const Mesh> Mesh::find(std::string_view name, AssetDatabase* assets) {
    if (name.empty()) return nullptr;
    // Built-in and generated names come first, so they hide a mesh file of the same name.
    if (auto b = builtin(name)) return b;
    if (!assets || !assets->exists(name)) {
        Log::error("mesh " + std::string(name) + ": no built-in mesh or mesh file of that name");
        return nullptr;
    }
    auto file = assets->resolve(name, ".json");
    if (!file) return nullptr;
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        // Names that resolve to the same path share one mesh, which carries the name it was first
        // loaded under.
        if (auto it = c.files.find(file->string()); it != c.files.end()) return it->second;
    }
    auto json = assets->loadJson(name);
    if (!json) return nullptr;
    std::string error;
    std::optional<MeshData> data = parse(*json, error);
    if (!data) {
        Log::error("mesh " + std::string(name) + ": " + error);
        return nullptr;
    }
    auto mesh = std::make_shared<const Mesh>(std::move(*data), std::string(name));
    std::lock_guard lock(c.mutex);
    return c.files.emplace(file->string(), mesh).first->second;
}

std::optional<MeshData> Mesh::parse(const nlohmann::json& json, std::string& error) {
    MeshData m;
    if (!json.is_object() || !json.contains("positions") || !json["positions"].is_array()) {
        error = "expected {\"positions\": [[x, y, z], …], \"indices\": […]}";
        return std::nullopt;
    }
    for (const auto& p : json["positions"]) {
        glm::vec3 v;
        if (!readVec(p, &v.x, 3)) {
            error = "a position is not [x, y, z]";
            return std::nullopt;
        }
        m.positions.push_back(v);
    }
    const size_t n = m.positions.size();
    if (json.contains("normals")) {
        for (const auto& p : json["normals"]) {
            glm::vec3 v;
            if (!readVec(p, &v.x, 3)) {
                error = "a normal is not [x, y, z]";
                return std::nullopt;
            }
            m.normals.push_back(glm::normalize(v));
        }
        // An empty list also fails here when there are positions. Without this check the
        // constructor would silently swap the given normals for computed ones.
        if (m.normals.size() != n) {
            error = "normals and positions differ in number";
            return std::nullopt;
        }
    }
    if (json.contains("uvs")) {
        for (const auto& p : json["uvs"]) {
            glm::vec2 v;
            if (!readVec(p, &v.x, 2)) {
                error = "a texture coordinate is not [u, v]";
                return std::nullopt;
            }
            m.uvs.push_back(v);
        }
        if (m.uvs.size() != n) {
            error = "texture coordinates and positions differ in number";
            return std::nullopt;
        }
    }
    if (json.contains("indices")) {
        for (const auto& i : json["indices"]) {
            // With three positions, 2 passes while 3, -1 and 1.0 fail. The comparison is made in
            // 64 bits before narrowing, so 4294967296 is rejected and does not wrap to 0.
            if (!i.is_number_unsigned() || i.get<std::uint64_t>() >= n) {
                error = "an index is not a vertex number below " + std::to_string(n);
                return std::nullopt;
            }
            m.indices.push_back(i.get<std::uint32_t>());
        }
    } else {
        // Without indices each run of three positions is a triangle: six positions give 0 1 2 and
        // 3 4 5.
        for (size_t i = 0; i < n; ++i)
            m.indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (m.indices.size() % 3 != 0) {
        error = "the number of indices is not a multiple of three";
        return std::nullopt;
    }
    return m;
}

}  // namespace engine
