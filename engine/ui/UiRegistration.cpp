#include "engine/ui/UiRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchSurface.h"

namespace engine {

void registerUiTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    RectTransform::Bind(registry);
    Canvas::Bind(registry);
    SafeArea::Bind(registry);
    CanvasGroup::Bind(registry);
    InputBlocker::Bind(registry);
    TouchSurface::Bind(registry);
    Image::Bind(registry);
    Text::Bind(registry);
    Button::Bind(registry);
    Animator::Bind(registry);
}

}  // namespace engine
