#pragma once
// Triangle mesh data shared by rendering and physics: positions, normals and texture coordinates
// per vertex, three indices per triangle.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine
