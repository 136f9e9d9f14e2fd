#pragma once
// A floating number tip: "+n" with the animation "Add" or "-n" with "Sub"; it removes itself when
// its animation ends.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class ArrowNumTip : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ComponentRef<engine::Animator> Anim;  // states "Add" and "Sub"
    engine::ComponentRef<engine::Text> AddText, SubText;

    void SetNum(int v);
    /// The end of either animation: the tip goes.
    void OnAnimEnd();
};
