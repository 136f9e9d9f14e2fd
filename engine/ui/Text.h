#pragma once
// A text over the element's rectangle, UTF-8, in the DejaVu font: size in canvas units, colour,
// alignment in both directions, word wrap, best fit (the largest size between two bounds at which
// it fits), and an outline or a drop shadow in a second colour. Measuring works without a window.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Text : public Graphic {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    enum class HAlign { Left = 0, Center = 1, Right = 2 };
    enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };
    enum class Effect { None = 0, Outline = 1, Shadow = 2 };

    /// The text itself, UTF-8; "\n" breaks lines.
    std::string text;
    /// Height of the font, canvas units.
    int fontSize = 40;
    bool bold = false;
    HAlign horizontalAlign = HAlign::Center;
    VAlign verticalAlign = VAlign::Middle;
    /// Breaks lines between words where they would leave the rectangle.
    bool wrap = true;
    /// Picks the largest size in [minSize, maxSize] at which the text fits the rectangle.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 80;
    Effect effect = Effect::None;
    Color effectColor = Color::black().withAlpha(0.5f);
    /// Offset of the shadow, or width of the outline, canvas units.
    glm::vec2 effectDistance{2.0f, -2.0f};

    void setText(std::string value) { text = std::move(value); }

    /// One laid-out line: its text and where its box sits in the element's own space.
    struct Line {
        std::string text;
        UiRect box;  // canvas units
    };
    struct Layout {
        int fontSize = 0;  // the size used (best fit applied)
        float lineHeight = 0.0f;
        std::vector<Line> lines;
        glm::vec2 size{0.0f};  // of all lines together
    };
    /// Lays the text out inside `rect` (the element's rectangle in its own space).
    Layout layout(const UiRect& rect) const;
    /// The text's width and height in canvas units at the current size, unwrapped.
    glm::vec2 preferredSize() const;
};

}  // namespace engine
