/*
 * Places a rectangle in its parent from anchors, pivot, size and anchored position, and converts
 * between its own space and the screen. Layout runs on demand: reading or setting the position, or
 * asking for the screen matrix, writes the Transform first. Sizes come from the parents' fields
 * and the canvas, not from Transforms, so rect() needs no layout beforehand. Position flows both
 * ways, since a Transform moved from outside changes the anchored position at the next layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Looks at the direct parent alone; a plain object in between cuts the link to rectangles further
// up.
RectTransform* parentRectOf(const GameObject& object) {
    Transform* parent = object.transform().parent();
    return parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}

// The canvas that places this object on the screen: a canvas not inside another rectangle (a
// canvas nested in an interface lays out as any rectangle).
const Canvas* rootCanvasOf(const GameObject& object) {
    const Canvas* canvas = object.getComponent<Canvas>();
    return canvas && canvas->placesOnScreen() ? canvas : nullptr;
}

}  // namespace

UiRect RectTransform::parentRect() const {
    if (RectTransform* parent = parentRectOf(gameObject())) return parent->rect();
    return {};
}

glm::vec2 RectTransform::anchorReference(const UiRect& parent) const {
    // The point between the anchors at the pivot's share. With anchors 0 and 1, pivot 0.5 and a
    // parent from -100 to 100 it is 0.
    glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parent.min + parent.size() * anchor;
}

void RectTransform::applyLayout() const { layoutIn(parentRect()); }

UiRect RectTransform::layoutIn(const UiRect& parent) const {
    if (const Canvas* canvas = rootCanvasOf(gameObject())) {
        // The canvas root sits on the screen; its Transform belongs to the canvas.
        canvas->applyToTransform();
        glm::vec2 s = canvas->size();
        return {-0.5f * s, 0.5f * s};
    }
    return layoutInParent(parent);
}

UiRect RectTransform::layoutInParent(const UiRect& parent) const {
    glm::vec2 reference = anchorReference(parent);
    Transform& t = transform();
    glm::vec3 local = t.localPosition();
    // If reference 100 and anchored position 20 wrote 120, and a tween then sets 150, the anchored
    // position becomes 50. The old reference is subtracted because the move was made against it;
    // the parent may have been resized since. Before the first layout there is nothing to compare
    // with, and the Transform's x and y are simply replaced.
    if (m_written && (local.x != m_writtenPosition.x || local.y != m_writtenPosition.y)) {
        // Something moved the Transform (a tween, an animation): the anchored position follows.
        m_anchoredPosition = glm::vec2(local) - m_writtenReference;
    }
    glm::vec2 placed = reference + m_anchoredPosition;
    // Depth is not part of the layout and keeps its value.
    t.setLocalPosition({placed.x, placed.y, local.z});
    m_writtenPosition = placed;
    m_writtenReference = reference;
    m_written = true;
    // A parent 200 wide with anchors 0 and 1 and a size delta of -20 gives 180; with pivot 0.5 the
    // rectangle runs from -90 to 90 around its own origin.
    glm::vec2 s = parent.size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot * s, (glm::vec2(1.0f) - pivot) * s};
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Takes in a move made on the Transform since the last layout.
    applyLayout();
    return m_anchoredPosition;
}

void RectTransform::setAnchoredPosition(const glm::vec2& position) {
    // Settles any outside move first. Otherwise the second layout would still see that move and
    // overwrite the position just set.
    applyLayout();
    m_anchoredPosition = position;
    applyLayout();
}

UiRect RectTransform::rect() const {
    if (const Canvas* canvas = rootCanvasOf(gameObject())) {
        glm::vec2 s = canvas->size();
        return {-0.5f * s, 0.5f * s};
    }
    glm::vec2 s = parentRect().size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot * s, (glm::vec2(1.0f) - pivot) * s};
}

void RectTransform::setSize(const glm::vec2& size) {
    // The anchors already provide this much, and the delta makes up the rest: for a size of 150
    // over a span of 200 it is -50.
    glm::vec2 span = parentRect().size() * (anchorMax - anchorMin);
    sizeDelta = size - span;
}

// The distance of the lower-left corner from the lower-left anchor point; offsetMax is its
// counterpart at the upper right.
glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }

glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::setOffsetMin(const glm::vec2& offset) {
    glm::vec2 change = offset - offsetMin();
    sizeDelta -= change;
    // Moves the pivot by just enough to hold the opposite corner. With delta 100, pivot 0.5 and
    // position 0 the offsets are -50 and 50; setting the lower one to -30 gives delta 80 and
    // position 10, and the upper one stays 50.
    setAnchoredPosition(anchoredPosition() + change * (glm::vec2(1.0f) - pivot));
}

void RectTransform::setOffsetMax(const glm::vec2& offset) {
    glm::vec2 change = offset - offsetMax();
    sizeDelta += change;
    // The mirror case: raising the upper offset from 50 to 70 gives delta 120 and position 10, and
    // the lower one stays -50.
    setAnchoredPosition(anchoredPosition() + change * pivot);
}

void RectTransform::stretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    // Comes last, so that the layout it runs already uses the new anchors and size.
    setAnchoredPosition({0.0f, 0.0f});
}

glm::mat4 RectTransform::screenMatrix() const {
    // From the canvas root down; anything above the canvas does not move the interface.
    glm::mat4 m(1.0f);
    // Each level is laid out before its matrix is read. Going upwards is fine because a layout
    // needs the parent's size, not its position. Objects without a rectangle still contribute
    // their matrix, and the canvas' own matrix is included before the walk stops.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (RectTransform* r = t->gameObject().getComponent<RectTransform>()) r->applyLayout();
        m = t->localMatrix() * m;
        if (rootCanvasOf(t->gameObject())) break;
    }
    return m;
}

UiRect RectTransform::screenRect() const {
    glm::mat4 m = screenMatrix();
    UiRect r = rect();
    glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // Starts inside out, so that the first corner sets both limits.
    UiRect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    // All four corners are needed, since under rotation any of them can be the outermost. The
    // result is the upright box around the turned rectangle.
    for (const glm::vec2& c : corners) {
        glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

glm::vec2 RectTransform::screenPosition() const { return glm::vec2(screenMatrix() * glm::vec4(0, 0, 0, 1)); }

glm::vec2 RectTransform::screenToLocal(const glm::vec2& screen) const { return toLocal(screenMatrix(), screen); }

glm::vec2 RectTransform::toLocal(const glm::mat4& m, const glm::vec2& screen) {
    // The interface lives in the x–y plane: invert the 2D part of the matrix.
    glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    float det = glm::determinant(linear);
    if (det == 0.0f) return glm::vec2(1e30f);  // scaled to nothing: no point is inside
    // Undoes the translation first, then rotation and scale, the reverse of how the matrix applies
    // them.
    return glm::inverse(linear) * (screen - glm::vec2(m[3]));
}

bool RectTransform::containsScreenPoint(const glm::vec2& screen) const {
    // Testing in the element's own space keeps the test exact for turned rectangles, unlike one
    // against screenRect().
    return rect().contains(screenToLocal(screen));
}

void readAnchoredPosition(RectTransform& rect, const FieldReader& r) {
    glm::vec2 p{0.0f};
    readField(r, p);
    // Goes through the setter, so that the Transform is written at once along with the value.
    rect.setAnchoredPosition(p);
}

void RectTransform::Bind(TypeRegistry& registry) {
    registry.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", [](RectTransform& t, const FieldReader& r) { readAnchoredPosition(t, r); })
        .field("offsetMin",
               [](RectTransform& t, const FieldReader& r) {
                   glm::vec2 v{0.0f};
                   readField(r, v);
                   // Each offset setter keeps the opposite corner, so for a given pivot the two
                   // offsets can be read in either order.
                   t.setOffsetMin(v);
               })
        .field("offsetMax", [](RectTransform& t, const FieldReader& r) {
            glm::vec2 v{0.0f};
            readField(r, v);
            t.setOffsetMax(v);
        });
}

}  // namespace engine
