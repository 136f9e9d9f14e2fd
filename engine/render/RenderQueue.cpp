/*
 * Turns the world into draw lists. A walk over the active objects gathers drawables, cameras, the
 * light, the settings and the blob shadows, and the shadow spots are placed once the walk is
 * complete. Then, for one camera at a time, the gathered items are culled, given a depth and
 * sorted into opaque, water and transparent lists. The items hold plain pointers to components,
 * materials and meshes, so the world must not change between collecting and drawing.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Below this radius on the screen, in pixels, a mesh with a coarse copy is drawn with the copy.
constexpr float kLowDetailPixels = 14.0f;

// Gives every mesh item a material, which the sorting relies on when it reads one without a null
// check. Sprite and particle items may carry none.
const Material& fallbackMaterial() {
    static const Material m;
    return m;
}

}  // namespace

void RenderQueue::collect(const World& world) {
    m_cameras.clear();
    m_light = nullptr;
    m_settings = nullptr;
    m_items.clear();
    m_casters.clear();
    m_receivers.clear();
    for (GameObject* root : world.allRoots())
        visit(*root);
    // Stable, so cameras with equal `drawOrder` keep the order in which the walk met them.
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](Camera* a, Camera* b) { return a->drawOrder < b->drawOrder; });
    placeShadows();
}

void RenderQueue::visit(const GameObject& object) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeSelf()) return;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->enabled() || !c->isActiveAndEnabled()) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
            MeshFilter* f = mr->filter();
            // Skips this component only; the object's others and its children are still visited.
            if (!f || !f->mesh || f->mesh->triangleCount() == 0) continue;
            Item item;
            item.kind = Kind::Mesh;
            item.drawable = mr;
            item.material = mr->sharedMaterial() ? mr->sharedMaterial().get() : &fallbackMaterial();
            item.mesh = f->mesh.get();
            item.model = object.transform().localToWorld();
            m_items.push_back(item);
            // Receivers are only the solid surfaces: a spot is not laid on glass or water.
            if (mr->receiveShadows && !item.material->transparent && item.material->shaderKind() != ShaderKind::Water) {
                Receiver r{{}, {}, &object};
                mr->worldBounds(r.min, r.max);
                m_receivers.push_back(r);
            }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
            Item item;
            item.kind = Kind::Sprite;
            item.drawable = sr;
            item.material = sr->sharedMaterial() ? sr->sharedMaterial().get() : nullptr;
            item.model = object.transform().localToWorld();
            m_items.push_back(item);
        } else if (auto* pr = dynamic_cast<ParticleRenderer*>(c)) {
            ParticleSystem* ps = pr->system();
            // An empty system must not become an item: sortFor() divides by the particle count.
            if (!ps || ps->particleCount() == 0) continue;
            Item item;
            item.kind = Kind::Particles;
            item.drawable = pr;
            item.material = pr->sharedMaterial() ? pr->sharedMaterial().get() : nullptr;
            // World-space particles already hold world positions, and the object's matrix would
            // move them a second time.
            item.model = ps->worldSpace ? glm::mat4(1.0f) : object.transform().localToWorld();
            m_items.push_back(item);
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            m_cameras.push_back(cam);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            // The first light met wins, and the settings below follow the same rule. An object's
            // own components come before those of its children.
            if (!m_light) m_light = light;
        } else if (auto* settings = dynamic_cast<RenderSettings*>(c)) {
            if (!m_settings) m_settings = settings;
        } else if (auto* blob = dynamic_cast<BlobShadow*>(c)) {
            m_casters.push_back(blob);
        }
    }
    for (const Transform* child : object.transform().children())
        visit(child->gameObject());
}

void RenderQueue::placeShadows() {
    m_shadows.clear();
    for (const BlobShadow* caster : m_casters) {
        const Transform& t = caster->transform();
        const glm::vec3 p = t.position();
        const glm::vec3 scale = t.lossyScale();
        // The height scale is left out because the spot lies flat on the ground.
        const float radius = caster->radius * std::max(std::abs(scale.x), std::abs(scale.z));
        // The highest receiving surface straight below the object's centre, not the object itself.
        float best = -1e30f;
        for (const Receiver& r : m_receivers) {
            // A receiver counts as its bounding box, so a slope or a bowl takes the spot at the
            // height of its highest point.
            if (p.x < r.min.x || p.x > r.max.x || p.z < r.min.z || p.z > r.max.z) continue;
            // Tops above the object's centre are not below it, with a little slack for rounding;
            // tops no higher than the best so far cannot win.
            if (r.max.y > p.y + 1e-3f || r.max.y <= best) continue;
            // Meshes below the caster in the hierarchy move with it and would otherwise catch its
            // shadow.
            if (r.object == &caster->gameObject() || r.object->transform().isChildOf(t)) continue;
            best = r.max.y;
        }
        // Nothing lies underneath, so there is no spot.
        if (best < -1e29f) continue;
        // The gap under a ball of this radius, 0 when it touches. At height 3 with radius 0.5 over
        // ground at 0 the gap is 2.5; a `fadeHeight` of 5 makes k 0.5, so the spot grows to 0.65
        // and has half its opacity.
        float height = std::max(p.y - radius - best, 0.0f);
        // A `fadeHeight` of 0 or less gives 1, which drops the spot at the next line.
        float k = caster->fadeHeight > 0.0f ? height / caster->fadeHeight : 1.0f;
        if (k >= 1.0f) continue;
        ShadowSpot s;
        // Cast along the sun: a spot under a low sun lies further behind the object.
        glm::vec3 toGround(0.0f);
        if (m_light) {
            glm::vec3 d = glm::normalize(m_light->transform().forward());
            // Follows the light down to the surface, but goes only 0.6 of the way sideways: for
            // direction (0.6, -0.8, 0) from 4 above, the shift is 0.6 * 5 * 0.6 = 1.8 instead of
            // 3. Light that is nearly level or points upwards is left out, as the division would
            // throw the spot far off.
            if (d.y < -0.2f) toGround = glm::vec3(d.x, 0.0f, d.z) * ((p.y - best) / -d.y) * 0.6f;
        }
        s.position = {p.x + toGround.x, best, p.z + toGround.z};
        s.radius = radius * (1.0f + 0.6f * k);
        s.opacity = caster->opacity * (1.0f - k);
        m_shadows.push_back(s);
    }
}

void RenderQueue::sortFor(const Camera& camera) {
    m_opaque.clear();
    m_water.clear();
    m_transparent.clear();
    m_culled = 0;
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    // The six planes of the view (Gribb and Hartmann), pointing inwards.
    const glm::mat4 vp = camera.projectionMatrix() * camera.viewMatrix();
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        // glm stores columns, so a row of the matrix is picked from all four. A point is inside
        // when its clip coordinate lies between -w and +w, which gives one plane for the sum and
        // one for the difference.
        glm::vec4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
        glm::vec4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        planes[2 * i] = w + row;
        planes[2 * i + 1] = w - row;
    }
    // With unit normals the plane equation gives a distance in world units, which can be compared
    // with a radius.
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
    // Pixels covered by one world unit at one unit in front of the camera.
    const float pixelsPerUnitAtOne =
        static_cast<float>(camera.pixelHeight()) * 0.5f / std::tan(glm::radians(camera.lensFieldOfView()) * 0.5f);
    // Works on a copy: a coarse mesh chosen for this camera must not stay in the list for the next
    // one.
    for (Item item : m_items) {
        glm::vec3 centre;
        if (item.kind == Kind::Particles) {
            // The effect's middle: particles of one system are drawn together.
            auto* ps = static_cast<ParticleRenderer*>(item.drawable)->system();
            glm::vec3 sum(0.0f);
            for (const auto& p : ps->particles())
                sum += p.position;
            centre = glm::vec3(item.model * glm::vec4(sum / static_cast<float>(ps->particleCount()), 1.0f));
        } else if (item.kind == Kind::Mesh) {
            centre = glm::vec3(item.model * glm::vec4((item.mesh->boundsMin() + item.mesh->boundsMax()) * 0.5f, 1.0f));
            // A sphere around the transformed box: outside any plane, nothing of it shows.
            const glm::vec3 half = (item.mesh->boundsMax() - item.mesh->boundsMin()) * 0.5f;
            // The largest axis scale, so that the sphere still encloses a mesh stretched along one
            // axis.
            const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                          glm::length(glm::vec3(item.model[2]))});
            const float radius = glm::length(half) * scale;
            bool outside = false;
            for (const glm::vec4& p : planes)
                outside = outside || glm::dot(glm::vec3(p), centre) + p.w < -radius;
            if (outside) {
                ++m_culled;
                continue;
            }
            // Far away and small on the screen: the coarse copy looks the same and costs less.
            if (item.mesh->lowDetail()) {
                // The near distance is the least depth used, as the centre of a large mesh may lie
                // beside or behind the eye and would make the division below meaningless.
                float depth = std::max(glm::dot(centre - eye, forward), camera.nearClip);
                // With 960 pixels of height and a 90 degree lens one unit covers 480 pixels at
                // depth 1. A radius of 0.5 at depth 20 is then 12 pixels, below the limit of 14,
                // and the copy is used.
                if (radius / depth * pixelsPerUnitAtOne < kLowDetailPixels) item.mesh = item.mesh->lowDetail().get();
            }
        } else {
            centre = glm::vec3(item.model[3]);
        }
        // Depth is measured along the view direction, not as the distance to the eye, so objects
        // on one plane facing the camera are equally deep.
        item.depth = glm::dot(centre - eye, forward);
        // Sprites and particles count as transparent whatever their material says; the kind is
        // tested first because theirs may be null.
        bool transparent = item.kind != Kind::Mesh || item.material->transparent;
        // Tested before transparency, so a water material goes to the water list either way.
        if (item.kind == Kind::Mesh && item.material->shaderKind() == ShaderKind::Water) {
            m_water.push_back(item);
        } else if (transparent) {
            m_transparent.push_back(item);
        } else {
            m_opaque.push_back(item);
        }
    }
    // Opaque: by material, then near to far so that hidden pixels are rejected early.
    std::sort(m_opaque.begin(), m_opaque.end(), [](const Item& a, const Item& b) {
        // Comparing addresses is enough to bring equal materials together; the order of the groups
        // means nothing and can differ between runs.
        if (a.material != b.material) return a.material < b.material;
        return a.depth < b.depth;
    });
    std::stable_sort(m_transparent.begin(), m_transparent.end(), [](const Item& a, const Item& b) {
        // Far to near, because blending needs what lies behind to be drawn already. `sortingOrder`
        // decides only between equal depths, and after that the order of the walk stands.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.drawable->sortingOrder < b.drawable->sortingOrder;
    });
}

}  // namespace engine
