/*
 * Combines an element's own colour with its tint and the opacity of its canvas groups on request,
 * leaving the base colour untouched.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::drawColor() const {
    return {baseColor.r * tint.r, baseColor.g * tint.g, baseColor.b * tint.b,
            baseColor.a * tint.a * CanvasGroup::alphaOf(gameObject())};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

}  // namespace engine
