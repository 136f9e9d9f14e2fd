/*
 * Builds each shape by writing rows of vertices with normals and texture coordinates, then joining
 * neighbouring rows into triangles. Generators needn't care about winding, because each triangle
 * is turned to agree with its normals; the normals must therefore be right before the triangles
 * are added. Where a surface has a hard edge or a texture seam, the vertices are repeated so that
 * each side keeps its own values.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::primitives {
namespace {

constexpr float kPi = 3.14159265358979f;

// The three arrays grow together, so one index serves position, normal and texture coordinate.
std::uint32_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that its outside is the side its vertex normals point to: whatever
// order a generator visits corners in, faces end up the right way round. Slivers are dropped.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product is twice the triangle's area in length and points to the side it currently
    // faces. Sphere poles depend on the test that follows: a whole row of vertices meets there,
    // and one triangle of each cell collapses.
    glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(face, face) < 1e-14f) return;
    glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of (cols + 1) × (rows + 1) vertices already added from `first`, row by row.
void addGrid(MeshData& m, std::uint32_t first, int cols, int rows) {
    // With 2 columns a row holds 3 vertices, so the first cell joins 0 and 1 with 3 and 4 of the
    // row below. The caller must have added exactly this layout, or the indices connect the wrong
    // points.
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            std::uint32_t i0 = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            addTriangle(m, i0, i2, i1);
            addTriangle(m, i1, i2, i3);
        }
    }
}

}  // namespace

// `segments` and `rings` are divisors and must be at least 1.
MeshData sphere(float radius, int segments, int rings, glm::vec4 uvRect) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float theta = v * kPi;  // from the top pole
        // The last column repeats the first one's positions with u at its other end. Sharing the
        // vertices would squeeze the whole picture backwards into the last strip.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.0f * kPi;
            glm::vec3 n(-std::cos(phi) * std::sin(theta), std::cos(theta), -std::sin(phi) * std::sin(theta));
            glm::vec2 uv(uvRect.x + (uvRect.z - uvRect.x) * u, uvRect.y + (uvRect.w - uvRect.y) * v);
            addVertex(m, n * radius, n, uv);
        }
    }
    addGrid(m, 0, segments, rings);
    return m;
}

MeshData box(glm::vec3 size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 a = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 b = glm::cross(n, a);
        auto first = static_cast<std::uint32_t>(m.positions.size());
        for (int j = 0; j <= 1; ++j) {
            for (int i = 0; i <= 1; ++i) {
                // Each component is now +1 or -1, so scaling by the half size gives a corner: for
                // the +x face of a 2 × 4 × 6 box the first is (1, -1, -1) times (1, 2, 3), that is
                // (1, -2, -3).
                glm::vec3 p = n + a * (static_cast<float>(i) * 2.0f - 1.0f) + b * (static_cast<float>(j) * 2.0f - 1.0f);
                addVertex(m, p * h, n, {static_cast<float>(i), static_cast<float>(1 - j)});
            }
        }
        addGrid(m, first, 1, 1);
    }
    return m;
}

MeshData plane(glm::vec2 size, int divisions) {
    MeshData m;
    // At least one division, which also keeps the divisions below defined. 2 divisions give 9
    // vertices and 8 triangles.
    divisions = std::max(divisions, 1);
    for (int j = 0; j <= divisions; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(divisions);
        for (int i = 0; i <= divisions; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(divisions);
            addVertex(m, {(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    addGrid(m, 0, divisions, divisions);
    return m;
}

MeshData cylinder(float radius, float height, int segments) {
    MeshData m;
    const float h = height * 0.5f;
    auto sideFirst = static_cast<std::uint32_t>(m.positions.size());
    // Row 0 is the top edge and row 1 the bottom, both with purely sideways normals.
    for (int j = 0; j <= 1; ++j) {
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.0f * kPi;
            glm::vec3 n(std::cos(phi), 0.0f, -std::sin(phi));
            addVertex(m, {n.x * radius, j == 0 ? h : -h, n.z * radius}, n, {u, static_cast<float>(j)});
        }
    }
    addGrid(m, sideFirst, segments, 1);
    for (int cap = 0; cap < 2; ++cap) {
        // The caps get vertices of their own, since the rim needs a vertical normal here and a
        // sideways one on the wall; sharing them would shade the edge as if it were round.
        glm::vec3 n(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
        std::uint32_t centre = addVertex(m, n * h, n, {0.5f, 0.5f});
        auto first = static_cast<std::uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
            glm::vec2 c(std::cos(phi), -std::sin(phi));
            addVertex(m, {c.x * radius, n.y * h, c.y * radius}, n, {0.5f + c.x * 0.5f, 0.5f + c.y * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            // Both caps visit the rim in the same order, which is the wrong way round for one of
            // them; addTriangle() turns it.
            addTriangle(m, centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s + 1));
        }
    }
    return m;
}

MeshData roundedBox(glm::vec3 size, float radius, int cornerSegments) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // A larger radius would make the inner box negative: a unit cube asked for 0.8 gets 0.5 and
    // becomes a sphere.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    cornerSegments = std::max(cornerSegments, 1);
    // The box of corner-sphere centres. The finished surface is every point at distance `radius`
    // from it.
    const glm::vec3 inner = h - glm::vec3(radius);
    // Grid coordinates along one face axis of half-length `half`: the rounded band at each end
    // gets `cornerSegments` steps, the flat middle one.
    auto steps = [&](float half) {
        std::vector<float> t;
        float flat = half - radius;
        // The cosine places the steps closer together near the outer end. For half 0.5, radius 0.1
        // and 4 segments they run from -0.5 to -0.4, and the second loop mirrors them from 0.4 to
        // 0.5: 10 values.
        for (int i = 0; i <= cornerSegments; ++i) {
            float a = static_cast<float>(i) / static_cast<float>(cornerSegments) * kPi * 0.5f;
            t.push_back(-flat - radius * std::cos(a));
        }
        if (flat > 1e-6f) {
            for (int i = cornerSegments; i >= 0; --i) {
                float a = static_cast<float>(i) / static_cast<float>(cornerSegments) * kPi * 0.5f;
                t.push_back(flat + radius * std::cos(a));
            }
        } else {
            // Without a flat middle the two bands meet at 0, which the first loop has already
            // added, so this one starts a step later: 9 values for 4 segments.
            for (int i = cornerSegments - 1; i >= 0; --i) {
                float a = static_cast<float>(i) / static_cast<float>(cornerSegments) * kPi * 0.5f;
                t.push_back(radius * std::cos(a));
            }
        }
        return t;
    };
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        int ai = std::abs(n.y) > 0.5f ? 0 : 1;  // first axis across the face
        // The axis indices add up to 3, so taking away the first axis and the normal's leaves the
        // other: for a z face 3 - 1 - 2 = 0, the x axis.
        int bi = 3 - ai - (std::abs(n.x) > 0.5f ? 0 : std::abs(n.y) > 0.5f ? 1 : 2);
        int ni = 3 - ai - bi;
        std::vector<float> ta = steps(h[ai]);
        std::vector<float> tb = steps(h[bi]);
        auto first = static_cast<std::uint32_t>(m.positions.size());
        for (size_t j = 0; j < tb.size(); ++j) {
            for (size_t i = 0; i < ta.size(); ++i) {
                glm::vec3 p(0.0f);
                p[ai] = ta[i];
                p[bi] = tb[j];
                p[ni] = n[ni] * h[ni];
                // The nearest point of the inner box: on the flat part it lies straight behind
                // `p`, near an edge or corner it stays at the inner edge or corner.
                glm::vec3 q = glm::clamp(p, -inner, inner);
                glm::vec3 d = p - q;
                // For a unit cube with radius 0.1 the corner (0.5, 0.5, 0.5) has its nearest point
                // at 0.4 on each axis and is pulled in to about 0.458. Faces that share an edge
                // reach the same point and normal there, so the shading runs on smoothly. With
                // radius 0 there is no offset to normalise and the face normal stands in.
                glm::vec3 nn = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : n;
                // Taken from the point before rounding, so the picture still reaches from edge to
                // edge of each face.
                glm::vec2 uv((ta[i] / h[ai]) * 0.5f + 0.5f, 0.5f - (tb[j] / h[bi]) * 0.5f);
                addVertex(m, q + nn * radius, nn, uv);
            }
        }
        addGrid(m, first, static_cast<int>(ta.size()) - 1, static_cast<int>(tb.size()) - 1);
    }
    return m;
}

MeshData ring(float innerRadius, float outerRadius, int segments) {
    MeshData m;
    for (int j = 0; j <= 1; ++j) {
        // The outer edge comes first and gets v = 0, the inner edge v = 1.
        float r = j == 0 ? outerRadius : innerRadius;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.0f * kPi;
            addVertex(m, {std::cos(phi) * r, 0.0f, -std::sin(phi) * r}, {0, 1, 0}, {u, static_cast<float>(j)});
        }
    }
    addGrid(m, 0, segments, 1);
    return m;
}

MeshData quad(glm::vec2 size) {
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    // Bottom row first, as addGrid() expects rows; v is 1 there because it grows downwards in the
    // picture.
    addVertex(m, {-h.x, -h.y, 0}, {0, 0, -1}, {0, 1});
    addVertex(m, {h.x, -h.y, 0}, {0, 0, -1}, {1, 1});
    addVertex(m, {-h.x, h.y, 0}, {0, 0, -1}, {0, 0});
    addVertex(m, {h.x, h.y, 0}, {0, 0, -1}, {1, 0});
    addGrid(m, 0, 1, 1);
    return m;
}

}  // namespace engine::primitives
