/*
 * Changes transforms and hierarchies for callers that want to touch a single coordinate or a whole
 * set of children. The coordinate setters pass through three small helpers, which choose local
 * position, world position or local scale and leave the read, change and write to setAxis. The
 * anchored setters do the same by hand on a two-part vector. The hierarchy operations work on raw
 * pointers owned elsewhere, so a result is good only while its object lives.
 */
#include "game/GameFramework/TransformExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace {

// Sets coordinate `axis` of a vector through a getter and setter pair.
template <class Get, class Set>
void setAxis(Get get, Set set, int axis, float value, bool offset) {
    glm::vec3 v = get();
    // axis is 0, 1 or 2 for x, y or z. With y at 2 and value 5, an offset gives 7 and a plain set
    // gives 5.
    v[axis] = offset ? v[axis] + value : value;
    set(v);
}

void local(engine::Transform& t, int axis, float v, bool offset) {
    setAxis([&] { return t.localPosition(); }, [&](const glm::vec3& p) { t.setLocalPosition(p); }, axis, v, offset);
}

// Reads and writes the world position, so under a rotated parent a change of one world axis can
// alter several local coordinates.
void world(engine::Transform& t, int axis, float v, bool offset) {
    setAxis([&] { return t.position(); }, [&](const glm::vec3& p) { t.setPosition(p); }, axis, v, offset);
}

void scale(engine::Transform& t, int axis, float v) {
    setAxis([&] { return t.localScale(); }, [&](const glm::vec3& s) { t.setLocalScale(s); }, axis, v, false);
}

}  // namespace

void TransformExtension::DestroyChildren(engine::Transform& trans) {
    // Walks a copy, so that nothing done to the hierarchy meanwhile can disturb the walk.
    std::vector<engine::Transform*> children = trans.children();
    engine::World& w = trans.gameObject().world();
    for (engine::Transform* child : children)
        w.destroy(&child->gameObject());
}

std::vector<engine::Transform*> TransformExtension::GetAllChildren(engine::Transform& root) {
    std::vector<engine::Transform*> out;
    // With root holding A and B, and A holding C, the result is root, B, A, C: a parent comes
    // before its descendants.
    std::vector<engine::Transform*> stack{&root};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t);
        for (engine::Transform* c : t->children())
            stack.push_back(c);
    }
    return out;
}

engine::Transform* TransformExtension::AddChildFromTemplate(engine::Transform& trans, const engine::TemplateRef& tpl,
                                                            const std::string& name) {
    // The new object goes into the world that trans belongs to, so parent and child share one
    // world.
    engine::GameObject* made = trans.gameObject().world().instantiate(tpl, &trans.gameObject());
    if (!made) {
        engine::Log::warning("AddChildFromTemplate: no object from template " + tpl.path + " under " +
                             trans.gameObject().path());
        return nullptr;
    }
    // An empty name leaves the object with the name it got when it was built.
    if (!name.empty()) made->setName(name);
    return &made->transform();
}

// Only local values are copied, so the two coincide in the world just when their parents'
// transforms agree.
void TransformExtension::MatchLocal(engine::Transform& trans, const engine::Transform& other) {
    trans.setLocalPosition(other.localPosition());
    trans.setLocalRotation(other.localRotation());
    trans.setLocalScale(other.localScale());
}

void TransformExtension::SetLocalX(engine::Transform& trans, float x) { local(trans, 0, x, false); }
void TransformExtension::SetLocalY(engine::Transform& trans, float y) { local(trans, 1, y, false); }
void TransformExtension::SetLocalZ(engine::Transform& trans, float z) { local(trans, 2, z, false); }
void TransformExtension::SetLocalXOffset(engine::Transform& trans, float d) { local(trans, 0, d, true); }
void TransformExtension::SetLocalYOffset(engine::Transform& trans, float d) { local(trans, 1, d, true); }
void TransformExtension::SetLocalZOffset(engine::Transform& trans, float d) { local(trans, 2, d, true); }

void TransformExtension::SetWorldX(engine::Transform& trans, float x) { world(trans, 0, x, false); }
void TransformExtension::SetWorldY(engine::Transform& trans, float y) { world(trans, 1, y, false); }
void TransformExtension::SetWorldZ(engine::Transform& trans, float z) { world(trans, 2, z, false); }
void TransformExtension::SetWorldYOffset(engine::Transform& trans, float d) { world(trans, 1, d, true); }

void TransformExtension::SetScaleX(engine::Transform& trans, float x) { scale(trans, 0, x); }
void TransformExtension::SetScaleY(engine::Transform& trans, float y) { scale(trans, 1, y); }
void TransformExtension::SetScaleZ(engine::Transform& trans, float z) { scale(trans, 2, z); }

void TransformExtension::SetAnchoredPosY(engine::RectTransform& rect, float y) {
    // The setter takes both coordinates, so x is read first and handed back unchanged.
    glm::vec2 p = rect.anchoredPosition();
    rect.setAnchoredPosition({p.x, y});
}

void TransformExtension::SetAnchoredPosYOffset(engine::RectTransform& rect, float d) {
    glm::vec2 p = rect.anchoredPosition();
    rect.setAnchoredPosition({p.x, p.y + d});
}
