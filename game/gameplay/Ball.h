#pragma once
// Base of the balls on the road (the player's ball and the number balls): the mesh filter that
// shows the ball's number, and the look-up of a number-ball template's mesh and size.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class AssetDatabase;
class Mesh;
class MeshFilter;
}  // namespace engine

class Ball : public engine::Component {
public:
    /// The mesh filter that shows the number, bound in the template.
    engine::ComponentRef<engine::MeshFilter> meshFilter;

    /// What a number-ball template looks like: the mesh of its number and its uniform scale
    /// (the root's local scale y, world units per unit of mesh).
    struct Look {
        std::shared_ptr<const engine::Mesh> mesh;
        float scale = 1.0f;
    };
    /// Reads the look from the template file (its root object's scale and the mesh of the first
    /// MeshFilter in it); nothing (logged) when the template is missing or has no mesh.
    static std::optional<Look> LookOf(engine::AssetDatabase& assets, const engine::TemplateRef& tpl);
};
