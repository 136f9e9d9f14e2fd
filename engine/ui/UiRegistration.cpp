/*
 * Tells the type registry which components the interface has and how template values reach them.
 * Plain fields are bound by member pointer; a field that needs a setter, an enumeration name or
 * several steps is bound to a lambda that gets the component and a FieldReader. Two helpers
 * support this: one turns a name or number into an enumerator, the other binds the fields that
 * Image and Text share through Graphic. The key strings are what templates are written against, so
 * renaming one breaks the templates that use it, while a member can be renamed freely.
 */
#include "engine/ui/UiRegistration.h"

#include <nlohmann/json.hpp>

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
namespace {

// Enumerations by name in templates ("radial"), or by their numbers.
template <class E>
void readNamed(const FieldReader& r, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    // A number is taken as the enumerator's underlying value, so changing the values or order of
    // the enumerators in a component's header changes what numeric templates mean. Names do not
    // have this dependency.
    if (r.isNumber()) {
        out = static_cast<E>(r.integer());
        return;
    }
    std::string name = r.string();
    // The comparison is exact, case included: "radial" matches, "Radial" does not.
    for (const auto& [text, value] : names) {
        if (name == text) {
            out = value;
            return;
        }
    }
    // Only a match assigns, so after an unknown name the field still holds the value it had
    // before, normally the component's default.
    r.error("unknown value \"" + name + "\"");
}

// Binds Graphic's members through the builder of a derived type, so T has to derive from Graphic.
// The template key "color" lands in baseColor, not in a member of the same name.
template <class T>
void graphicFields(TypeBuilder<T>& b) {
    b.field("color", &Graphic::baseColor).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace

void registerUiTypes() {
    TypeRegistry& reg = TypeRegistry::instance();

    reg.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", [](RectTransform& t, const FieldReader& r) { readAnchoredPosition(t, r); })
        .field("offsetMin",
               [](RectTransform& t, const FieldReader& r) {
                   // The offsets have no member to bind to here, so the value is read into a local
                   // and passed to the setter. It starts at zero so that the setter never gets an
                   // uninitialised vector.
                   glm::vec2 v{0.0f};
                   readField(r, v);
                   t.setOffsetMin(v);
               })
        .field("offsetMax", [](RectTransform& t, const FieldReader& r) {
            glm::vec2 v{0.0f};
            readField(r, v);
            t.setOffsetMax(v);
        });

    reg.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
    reg.component<SafeArea>("SafeArea").field("fillScreen", &SafeArea::fillScreen);
    reg.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    reg.component<InputBlocker>("InputBlocker");
    reg.component<TouchSurface>("TouchSurface").field("raycastTarget", &TouchSurface::raycastTarget);

    // The builder is kept in a variable because graphicFields takes it by reference; the fields
    // special to Image are then added to the same builder.
    auto image = reg.component<Image>("Image");
    graphicFields(image);
    image.field("sprite", [](Image& i, const FieldReader& r) { i.setSprite(r.string()); })
        .field("type",
               [](Image& i, const FieldReader& r) {
                   readNamed(r, i.type, {{"simple", Image::Type::Simple}, {"filled", Image::Type::Filled}});
               })
        .field("fillMethod",
               [](Image& i, const FieldReader& r) {
                   readNamed(r, i.fillMethod,
                             {{"horizontal", Image::FillMethod::Horizontal},
                              {"vertical", Image::FillMethod::Vertical},
                              {"radial", Image::FillMethod::Radial}});
               })
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillAmount", [](Image& i, const FieldReader& r) { i.setFillAmount(r.floatNumber(1.0f)); });

    auto text = reg.component<Text>("Text");
    graphicFields(text);
    text.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field(
            "alignment",
            [](Text& t, const FieldReader& r) {
                readNamed(
                    r, t.horizontalAlign,
                    {{"left", Text::HAlign::Left}, {"center", Text::HAlign::Center}, {"right", Text::HAlign::Right}});
            })
        .field(
            "verticalAlignment",
            [](Text& t, const FieldReader& r) {
                readNamed(
                    r, t.verticalAlign,
                    {{"top", Text::VAlign::Top}, {"middle", Text::VAlign::Middle}, {"bottom", Text::VAlign::Bottom}});
            })
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("effect",
               [](Text& t, const FieldReader& r) {
                   readNamed(r, t.effect,
                             {{"none", Text::Effect::None},
                              {"outline", Text::Effect::Outline},
                              {"shadow", Text::Effect::Shadow}});
               })
        .field("effectColor", &Text::effectColor)
        .field("effectDistance", &Text::effectDistance);

    // Besides its fields, Button registers a named operation: "Click" runs Button::click, so it
    // can be called by name.
    reg.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick)
        .operation("Click", &Button::click);

    reg.component<Animator>("Animator")
        .field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("conditions", &Animator::conditions)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("parameters", [](Animator& a, const FieldReader& r) {
            // Anything but an object is reported and leaves the parameters untouched.
            if (!r.isObject()) {
                r.error("expected {\"name\": true|false}");
                return;
            }
            // Entries are merged into the existing parameters: {"open": true} sets "open" and
            // keeps the other names as they were. The loop supplies the names, and each value is
            // read through the FieldReader as a boolean.
            for (const auto& [name, value] : r.json().items()) {
                a.parameters[name] = r.member(name).boolean();
            }
        });
}

}  // namespace engine
