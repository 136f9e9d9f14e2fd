#pragma once
// Transform and hierarchy operations the framework offers every scene object: clearing children,
// setting one coordinate, copying local values, adding a child from a template, walking a tree.

#include <string>
#include <vector>

#include "engine/core/FieldReader.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class TransformExtension {
public:
    // Hierarchy
    /// Destroys the object of every direct child of trans, in child order. Destruction takes
    /// effect at the end of the frame: until then the children are still present and counted.
    /// Grandchildren go with their parents; trans itself stays.
    static void DestroyChildren(engine::Transform& trans);
    /// root and all its descendants: a stack starts with root, each popped transform is appended
    /// and its children pushed in child order, so siblings come out last-first. For use at once.
    static std::vector<engine::Transform*> GetAllChildren(engine::Transform& root);
    /// A new copy of the template parented under trans with the template's local values, named
    /// `name` when it is not empty; nullptr (logged) when the template cannot be built.
    static engine::Transform* AddChildFromTemplate(engine::Transform& trans, const engine::TemplateRef& tpl,
                                                   const std::string& name = {});
    /// Copies other's local position, rotation and scale to trans.
    static void MatchLocal(engine::Transform& trans, const engine::Transform& other);

    // One coordinate of the local position (world units), keeping the others
    static void SetLocalX(engine::Transform& trans, float x);
    static void SetLocalY(engine::Transform& trans, float y);
    static void SetLocalZ(engine::Transform& trans, float z);
    static void SetLocalXOffset(engine::Transform& trans, float d);
    static void SetLocalYOffset(engine::Transform& trans, float d);
    static void SetLocalZOffset(engine::Transform& trans, float d);

    // One coordinate of the world position (world units), keeping the others
    static void SetWorldX(engine::Transform& trans, float x);
    static void SetWorldY(engine::Transform& trans, float y);
    static void SetWorldZ(engine::Transform& trans, float z);
    static void SetWorldYOffset(engine::Transform& trans, float d);

    // One coordinate of the local scale, keeping the others
    static void SetScaleX(engine::Transform& trans, float x);
    static void SetScaleY(engine::Transform& trans, float y);
    static void SetScaleZ(engine::Transform& trans, float z);

    // Screen rectangles (canvas units)
    static void SetAnchoredPosY(engine::RectTransform& rect, float y);
    static void SetAnchoredPosYOffset(engine::RectTransform& rect, float d);
};
