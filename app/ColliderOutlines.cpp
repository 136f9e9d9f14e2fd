/*
 * Draws the enabled colliders of a world as coloured world-space lines, with one colour for
 * triggers and another for solid ones. The entry point finds the concrete shape by dynamic_cast
 * and passes it to the matching helper, which sends its lines to the renderer; a collider of
 * another type draws nothing.
 */
#include "app/ColliderOutlines.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

constexpr int kCircleSegments = 24;

// A w of 1 makes the matrix's translation apply, as a position needs.
glm::vec3 toWorld(const glm::mat4& m, const glm::vec3& local) { return glm::vec3(m * glm::vec4(local, 1.0f)); }

void box(engine::Renderer& r, const engine::BoxCollider& c, const engine::Color& color) {
    const glm::mat4& m = c.gameObject().transform().localToWorld();
    const glm::vec3 h = c.size() * 0.5f;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the side in x, y and z: corner 5 (binary 101) is +x,
        // -y, +z.
        glm::vec3 local = c.center() + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[i] = toWorld(m, local);
    }
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Drawing only from the corner whose bit is clear gives each of the 12 edges once;
            // corner 0 joins 1, 2 and 4.
            if ((i & bit) == 0) r.drawWorldLine({corner[i], corner[i | bit], color});
        }
    }
}

// Only the centre goes through the matrix. The circles use the world radius and world axes, so
// they do not turn with the object.
void sphere(engine::Renderer& r, const engine::SphereCollider& c, const engine::Color& color) {
    const glm::vec3 centre = toWorld(c.gameObject().transform().localToWorld(), c.center());
    const float radius = c.worldRadius();
    // Each pair of axes spans one circle's plane: xy, yz and zx.
    const glm::vec3 axes[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
    for (const auto& plane : axes) {
        glm::vec3 previous = centre + plane[0] * radius;
        // Starts at 1 because the first point is already set, and includes the last step, a full
        // turn, to close the circle. Step 6 of 24 is a quarter turn.
        for (int s = 1; s <= kCircleSegments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / kCircleSegments;
            glm::vec3 next = centre + (plane[0] * std::cos(a) + plane[1] * std::sin(a)) * radius;
            r.drawWorldLine({previous, next, color});
            previous = next;
        }
    }
}

void mesh(engine::Renderer& r, const engine::MeshCollider& c, const engine::Color& color) {
    const auto& data = c.mesh();
    if (!data) return;
    const glm::mat4& m = c.gameObject().transform().localToWorld();
    const auto& p = data->positions;
    const auto& idx = data->indices;
    // Testing i + 2 drops an incomplete last triple, and avoids the unsigned wrap that size() - 2
    // would have on an empty list. Seven indices give two triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle naming a vertex beyond the positions is skipped, which keeps the lookups
        // below in range.
        if (idx[i] >= p.size() || idx[i + 1] >= p.size() || idx[i + 2] >= p.size()) continue;
        glm::vec3 a = toWorld(m, p[idx[i]]), b = toWorld(m, p[idx[i + 1]]), d = toWorld(m, p[idx[i + 2]]);
        r.drawWorldLine({a, b, color});
        r.drawWorldLine({b, d, color});
        r.drawWorldLine({d, a, color});
    }
}

}  // namespace

void drawColliderOutlines(engine::World& world, engine::Renderer& renderer) {
    const engine::Color solid = engine::Color::hex(0x39ff5a);
    const engine::Color trigger = engine::Color::hex(0xffd23a);
    for (engine::Collider* c : world.findObjectsOfType<engine::Collider>()) {
        if (!c->enabled()) continue;
        const engine::Color& color = c->isTrigger() ? trigger : solid;
        if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) {
            box(renderer, *b, color);
        } else if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) {
            sphere(renderer, *s, color);
        } else if (auto* m = dynamic_cast<engine::MeshCollider*>(c)) {
            mesh(renderer, *m, color);
        }
    }
}

}  // namespace app
