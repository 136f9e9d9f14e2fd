/*
 * Turns the JSON of a template or scene into objects in three passes. build() and buildNested()
 * call each other to create objects and components while hooks are suspended, queueing the
 * "fields" and "overrides" blocks in m_pending. applyFields() then reads that queue in order, and
 * activate() wakes the finished roots. Each template instance gets its own InstantiationContext
 * for its ids, held through m_contexts so that the pointers in the queue stay valid as the vector
 * grows. The limit counters span one top-level call, nested templates included.
 */
#include "engine/core/TemplateInstantiator.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/InstantiationContext.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr int kMaxNesting = 16;  // templates that contain themselves stop here

// Returns a pointer into doc, so it is valid only while doc lives. Null covers a document that is
// no object as well as a missing or non-array "objects".
const nlohmann::json* objectList(const nlohmann::json& doc) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("objects");
    return it != doc.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

GameObject* TemplateInstantiator::instantiate(std::string_view path, GameObject* parent) {
    auto doc = m_world.assets().loadJson(path);
    if (!doc) {
        Log::error("template not found: " + std::string(path));
        return nullptr;
    }
    const nlohmann::json* objects = objectList(*doc);
    if (!objects || objects->size() != 1) {
        Log::error("template " + std::string(path) + " must have exactly one root object");
        return nullptr;
    }
    // Hooks stay suspended through building and field reading, so none of them sees a component
    // whose fields are still unread. A counter lets an outer suspension outlast this one.
    ++m_world.m_suspendHooks;
    startLimits(path);
    m_contexts.push_back(std::make_unique<InstantiationContext>(std::string(path)));
    GameObject* root = build((*objects)[0], parent, *m_contexts.back(), 0);
    // Runs even when the root came back null, so the queue is emptied in either case.
    applyFields();
    --m_world.m_suspendHooks;
    if (root) activate({root});
    return root;
}

std::vector<GameObject*> TemplateInstantiator::instantiateScene(std::string_view path, Scene& scene) {
    std::vector<GameObject*> roots;
    auto doc = m_world.assets().loadJson(path);
    const nlohmann::json* objects = doc ? objectList(*doc) : nullptr;
    if (!objects) {
        Log::error("scene file " + std::string(path) + " has no \"objects\" list");
        return roots;
    }
    // build() is not told the scene, so it has to be the active one before the first root is
    // created.
    m_world.setActiveScene(scene.id);
    ++m_world.m_suspendHooks;
    startLimits(path);
    m_contexts.push_back(std::make_unique<InstantiationContext>(std::string(path)));
    for (const nlohmann::json& entry : *objects) {
        // A root that fails is left out and the remaining entries are still built.
        if (GameObject* o = build(entry, nullptr, *m_contexts.back(), 0)) roots.push_back(o);
    }
    applyFields();
    --m_world.m_suspendHooks;
    activate(roots);
    return roots;
}

// Creates one object with its components and children, parents first. `depth` counts template
// nesting only and is passed to children unchanged; nesting of objects is counted in
// m_hierarchyDepth.
GameObject* TemplateInstantiator::build(const nlohmann::json& entry, GameObject* parent, InstantiationContext& context,
                                        int depth) {
    std::string where = "template " + context.templatePath();
    if (!entry.is_object()) {
        Log::error(where + ": an object entry must be a JSON object");
        return nullptr;
    }
    // Checked before the template branch, so plain objects and instances fall under the same
    // limits.
    if (!withinLimits(where)) return nullptr;
    if (entry.contains("template")) return buildNested(entry, parent, context, depth);

    std::string name = "GameObject";
    if (auto n = entry.find("name"); n != entry.end()) {
        if (n->is_string()) {
            name = n->get<std::string>();
        } else {
            Log::error(where + ": an object's \"name\" must be a text, got " + n->dump());
        }
    }
    GameObject* object = m_world.createObject(name, parent);
    ++m_objectCount;
    where += " object " + name;
    // The id is only recorded here. References are looked up after the whole tree exists, so a
    // field may name an object that comes later in the file.
    if (auto id = entry.find("id"); id != entry.end() && id->is_string()) context.add(id->get<std::string>(), object);
    applyObjectValues(entry, *object, where);

    if (auto comps = entry.find("components"); comps != entry.end() && comps->is_array()) {
        for (const nlohmann::json& c : *comps) {
            std::string typeName;
            if (auto t = c.is_object() ? c.find("type") : c.end(); c.is_object() && t != c.end() && t->is_string()) {
                typeName = t->get<std::string>();
            }
            const TypeInfo* type = TypeRegistry::instance().find(typeName);
            // An unknown type costs only this component: the object, its other components and its
            // children are still built.
            if (!type || !type->makeComponent) {
                Log::error(where + ": unknown component type \"" + typeName + "\"");
                continue;
            }
            std::unique_ptr<Component> made = type->makeComponent();
            // Set before attach(), so the component already carries its enabled state when the
            // object receives it.
            if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) made->m_enabled = en->get<bool>();
            Component* attached = object->attach(std::move(made));
            if (auto f = c.find("fields"); f != c.end() && f->is_object()) {
                // Ownership has passed to the object; the queue keeps a plain pointer. The context
                // stored is that of the template in which these fields were written.
                m_pending.push_back({attached, type, &*f, &context, where + " component " + typeName});
            }
        }
    }
    if (auto kids = entry.find("children"); kids != entry.end() && kids->is_array()) {
        ++m_hierarchyDepth;
        for (const nlohmann::json& k : *kids)
            build(k, object, context, depth);
        --m_hierarchyDepth;
    }
    return object;
}

// Builds the template's root in a context of its own, then lays the instance's values over it. Ids
// inside two instances of one template therefore do not clash.
GameObject* TemplateInstantiator::buildNested(const nlohmann::json& entry, GameObject* parent,
                                              InstantiationContext& outer, int depth) {
    std::string path = entry["template"].is_string() ? entry["template"].get<std::string>() : std::string();
    std::string where = "template " + outer.templatePath() + " instance of " + path;
    // Top-level entries have depth 0, so depths 0 to 15 may open a template and a self-containing
    // one stops at 16. The object limits alone would not catch a root that is directly an instance
    // of its own template, since no object is created on the way down.
    if (depth >= kMaxNesting) {
        Log::error(where + ": templates nested too deep (a template that contains itself?)");
        return nullptr;
    }
    auto doc = m_world.assets().loadJson(path);
    const nlohmann::json* objects = doc ? objectList(*doc) : nullptr;
    if (!objects || objects->size() != 1) {
        Log::error(where + ": not a template with one root object");
        return nullptr;
    }
    m_contexts.push_back(std::make_unique<InstantiationContext>(path));
    GameObject* root = build((*objects)[0], parent, *m_contexts.back(), depth + 1);
    if (!root) return nullptr;
    // The outer template knows the instance's root by this id; ids within the instance stay in its
    // own context.
    if (auto id = entry.find("id"); id != entry.end() && id->is_string()) outer.add(id->get<std::string>(), root);
    applyObjectValues(entry, *root, where);
    if (auto ov = entry.find("overrides"); ov != entry.end() && ov->is_object()) {
        for (auto it = ov->begin(); it != ov->end(); ++it) {
            Component* target = nullptr;
            // Only the instance's root is searched, and the first component of the type is taken
            // if there are several.
            for (const auto& c : root->components()) {
                if (TypeRegistry::instance().nameOf(*c) == it.key()) {
                    target = c.get();
                    break;
                }
            }
            const TypeInfo* type = TypeRegistry::instance().find(it.key());
            if (!target || !type || !it.value().is_object()) {
                Log::error(where + ": no component " + it.key() + " to override");
                continue;
            }
            // Queued after the template's own fields, so the override is written last and wins: a
            // speed of 2 in the template and 3 here ends as 3. References in it are resolved with
            // the outer template's ids.
            m_pending.push_back({target, type, &it.value(), &outer, where + " component " + it.key()});
        }
    }
    if (auto kids = entry.find("children"); kids != entry.end() && kids->is_array()) {
        ++m_hierarchyDepth;
        // These children are written in the outer file, so they use its context and its depth, and
        // are added to those the template brought along.
        for (const nlohmann::json& k : *kids)
            build(k, root, outer, depth);
        --m_hierarchyDepth;
    }
    return root;
}

// Keys that are absent leave the object as it is. For an instance this means that the template
// root's name, tag, active state and transform remain unless the entry sets them.
void TemplateInstantiator::applyObjectValues(const nlohmann::json& entry, GameObject& object,
                                             const std::string& where) {
    if (auto n = entry.find("name"); n != entry.end() && n->is_string()) object.setName(n->get<std::string>());
    if (auto t = entry.find("tag"); t != entry.end() && t->is_string()) object.setTag(t->get<std::string>());
    if (auto a = entry.find("active"); a != entry.end() && a->is_boolean()) object.setActive(a->get<bool>());
    Transform& tr = object.transform();
    if (auto p = entry.find("position"); p != entry.end()) {
        glm::vec3 v = tr.localPosition();
        readField(FieldReader(*p, nullptr, nullptr, where + " position"), v);
        tr.setLocalPosition(v);
    }
    if (auto r = entry.find("rotation"); r != entry.end()) {
        glm::quat q = tr.localRotation();
        readField(FieldReader(*r, nullptr, nullptr, where + " rotation"), q);
        tr.setLocalRotation(q);
    }
    if (auto s = entry.find("scale"); s != entry.end()) {
        glm::vec3 v = tr.localScale();
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (s->is_number()) {
            v = glm::vec3(FieldReader(*s, nullptr, nullptr, where + " scale").floatNumber(1.0f));
        } else {
            readField(FieldReader(*s, nullptr, nullptr, where + " scale"), v);
        }
        tr.setLocalScale(v);
    }
}

void TemplateInstantiator::startLimits(std::string_view path) {
    m_limitPath = std::string(path);
    m_objectCount = 0;
    m_hierarchyDepth = 0;
    m_limitLogged = false;
}

bool TemplateInstantiator::withinLimits(const std::string& where) {
    // The root is at depth 0, so 64 levels (0 to 63) pass. The count rises after creation, so the
    // 20000th object is still built and the next is refused.
    if (m_hierarchyDepth < kMaxHierarchyDepth && m_objectCount < kMaxObjects) return true;
    // One message per top-level build; otherwise every refused entry would log its own.
    if (!m_limitLogged) {
        m_limitLogged = true;
        Log::error(where + ": " + m_limitPath +
                   (m_hierarchyDepth >= kMaxHierarchyDepth
                        ? " nests objects more than " + std::to_string(kMaxHierarchyDepth) + " deep"
                        : " builds more than " + std::to_string(kMaxObjects) + " objects") +
                   "; the rest is left out");
    }
    return false;
}

void TemplateInstantiator::applyFields() {
    for (const PendingFields& p : m_pending) {
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            FieldReader reader(it.value(), p.context, &m_world.assets(), p.where + " field " + it.key());
            // The setter receives the address of the Component base. A field it does not know is
            // reported and skipped, and the rest are still applied.
            if (!TypeRegistry::instance().setField(*p.type, static_cast<void*>(p.component), it.key(), reader)) {
                Log::warning(p.where + ": unknown field " + it.key());
            }
        }
    }
    m_pending.clear();
}

// Ids are collected before the first activation because hooks run by one root may destroy another;
// a root that no longer resolves is passed over.
void TemplateInstantiator::activate(const std::vector<GameObject*>& roots) {
    std::vector<ObjectId> ids;
    for (GameObject* r : roots)
        ids.push_back(r->id());
    for (ObjectId id : ids) {
        if (GameObject* r = m_world.resolve(id)) m_world.activateTree(*r);
    }
}

}  // namespace engine
