#pragma once
// The rectangle of a user-interface element, laid out inside its parent's rectangle:
//
//   anchors (min, max)  fractions of the parent's rectangle the element is tied to; equal anchors
//                       tie it to a point, different ones stretch it with the parent
//   pivot               the point of the element (fractions of its own size) that its position
//                       names, and about which it scales and turns
//   anchoredPosition    the pivot's offset from the anchor point, canvas units
//   sizeDelta           size beyond the anchored span, canvas units (the size itself for equal anchors)
//   offsetMin / Max     the same layout given as the distances of the lower-left and upper-right
//                       corners from their anchors
//
// The element's Transform follows: its local position is the pivot's place in the parent's own
// space (origin at the parent's pivot), so tweens and animations that move the Transform move the
// rectangle, and the anchored position follows them. Local scale (x, y) and the turn about z apply
// about the pivot. The root of a user interface carries a Canvas, which sizes it to the screen.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    /// Size beyond the anchored span, canvas units.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Position
    /// The pivot's offset from the anchor point, canvas units.
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(const glm::vec2& position);
    /// Lower-left corner relative to the lower-left anchor, canvas units.
    glm::vec2 offsetMin() const;
    void setOffsetMin(const glm::vec2& offset);
    /// Upper-right corner relative to the upper-right anchor, canvas units.
    glm::vec2 offsetMax() const;
    void setOffsetMax(const glm::vec2& offset);
    /// Stretches over the whole parent with no offsets.
    void stretchToParent();

    // Result of the layout
    /// The rectangle in its own space (origin at the pivot), canvas units.
    UiRect rect() const;
    glm::vec2 size() const { return rect().size(); }
    /// Sets the size for the current anchors (sizeDelta follows).
    void setSize(const glm::vec2& size);
    /// From the element's own space to screen pixels (origin bottom-left, y up).
    glm::mat4 screenMatrix() const;
    /// Bounding rectangle of the element on the screen, pixels.
    UiRect screenRect() const;
    /// The pivot on the screen, pixels.
    glm::vec2 screenPosition() const;
    /// Whether a screen point (pixels) lies inside the element, scale and turn included.
    bool containsScreenPoint(const glm::vec2& screen) const;
    /// A screen point in the element's own space (canvas units from its pivot).
    glm::vec2 screenToLocal(const glm::vec2& screen) const;
    /// A screen point in the space that `screenMatrix` maps to the screen (far away when the matrix
    /// scales to nothing).
    static glm::vec2 toLocal(const glm::mat4& screenMatrix, const glm::vec2& screen);

    /// Brings the Transform's local position in line with the layout (runs on every query;
    /// the UI system runs it over the tree before input and drawing).
    void applyLayout() const;
    /// The same inside a known parent rectangle (the parent's own space), returning the element's
    /// own rectangle: walks over a whole tree lay each element out once this way.
    UiRect layoutIn(const UiRect& parentRect) const;
    /// layoutIn for an element whose parent is a rectangle (it cannot be a canvas on the screen).
    UiRect layoutInParent(const UiRect& parentRect) const;

private:
    /// Parent's rectangle in the parent's own space, and whether there is a parent rectangle.
    UiRect parentRect() const;
    /// The anchor point for the pivot in the parent's own space.
    glm::vec2 anchorReference(const UiRect& parent) const;

    mutable glm::vec2 m_anchoredPosition{0.0f};
    mutable glm::vec2 m_writtenPosition{0.0f};  // what the layout last wrote into the Transform
    mutable glm::vec2 m_writtenReference{0.0f};
    mutable bool m_written = false;
};

/// Reads an anchored position into a RectTransform (template field "anchoredPosition").
void readAnchoredPosition(RectTransform& rect, const class FieldReader& r);

}  // namespace engine
