/*
 * Reads how a ball looks straight from its template's JSON, without creating an object. LookOf
 * takes the second entry of the root object's scale and the first mesh that findMeshField reaches.
 * It returns nothing when the reference, root object or mesh is missing, while an unusable scale
 * only leaves Look's default in place.
 */
#include "game/gameplay/Ball.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"

namespace {

// The "mesh" field of the first MeshFilter of an object or its children, depth first.
const nlohmann::json* findMeshField(const nlohmann::json& object) {
    // An object's own components are searched before its children, so a parent's mesh wins. A
    // MeshFilter without a mesh field does not stop the search.
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            if (c.value("type", "") != "MeshFilter") continue;
            auto fields = c.find("fields");
            if (fields != c.end() && fields->contains("mesh")) return &(*fields)["mesh"];
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const auto& child : *children) {
            if (const nlohmann::json* m = findMeshField(child)) return m;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Ball::Look> Ball::LookOf(engine::AssetDatabase& assets, const engine::TemplateRef& tpl) {
    if (!tpl.valid()) return std::nullopt;
    std::shared_ptr<const nlohmann::json> doc = assets.loadJson(tpl.path);
    if (!doc || !doc->contains("objects") || !(*doc)["objects"].is_array() || (*doc)["objects"].empty()) {
        engine::Log::error("ball template " + tpl.path + " has no root object");
        return std::nullopt;
    }
    const nlohmann::json& root = (*doc)["objects"][0];
    Look look;
    // A scale of [0.5, 0.6, 0.5] gives 0.6. The range test comes before the cast because
    // converting a double beyond float's range, such as 1e39, is undefined.
    if (auto s = root.find("scale"); s != root.end() && s->is_array() && s->size() == 3 && (*s)[1].is_number() &&
                                     std::fabs((*s)[1].get<double>()) <= std::numeric_limits<float>::max())
        look.scale = (*s)[1].get<float>();
    const nlohmann::json* mesh = findMeshField(root);
    if (!mesh) {
        engine::Log::error("ball template " + tpl.path + " has no MeshFilter mesh");
        return std::nullopt;
    }
    // The mesh pointer leads into doc, which has to stay alive until this read is done.
    look.mesh = engine::MeshFilter::read(engine::FieldReader(*mesh, nullptr, &assets, tpl.path));
    if (!look.mesh) return std::nullopt;
    return look;
}
