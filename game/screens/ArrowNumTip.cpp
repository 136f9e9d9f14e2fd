/*
 * Fills in the text for a signed number and plays the matching animation; OnAnimEnd then destroys
 * the whole tip object.
 */
#include "game/screens/ArrowNumTip.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

void ArrowNumTip::SetNum(int v) {
    engine::Animator* anim = Anim.get();
    // Zero takes the other branch and shows "-0".
    if (v > 0) {
        if (engine::Text* t = AddText.get()) t->setText("+" + std::to_string(v));
        if (anim) anim->play("Add");
    } else {
        // Widened first because the absolute value of the smallest int does not fit in an int.
        if (engine::Text* t = SubText.get()) t->setText("-" + std::to_string(std::abs(static_cast<long long>(v))));
        if (anim) anim->play("Sub");
    }
}

void ArrowNumTip::OnAnimEnd() { world().destroy(&gameObject()); }

void ArrowNumTip::Bind(engine::TypeRegistry& registry) {
    registry.component<ArrowNumTip>("ArrowNumTip")
        .field("Anim", &ArrowNumTip::Anim)
        .field("AddText", &ArrowNumTip::AddText)
        .field("SubText", &ArrowNumTip::SubText)
        .operation("OnAnimEnd", &ArrowNumTip::OnAnimEnd);
}
