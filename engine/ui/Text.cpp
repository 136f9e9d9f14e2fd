/*
 * Breaks a string into lines, measures them and places each line's box in the element's own space.
 * Every layout goes through layoutAt, which works at one given font size; best fit is a binary
 * search that calls it repeatedly, and preferredSize calls it with wrapping off. The rectangle
 * limits only wrapping, alignment and the fit test, so lines that do not fit are still returned
 * and stick out of it.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/NamedValue.h"

namespace engine {
namespace {

// Width of a line in canvas units at a font size; a rough guess when the font is missing.
float widthOf(Font* font, int size, std::string_view line) {
    if (font) return font->measure(line).x;
    // Counts bytes, so a character that takes several bytes in UTF-8 widens the guess.
    return 0.55f * static_cast<float>(size) * static_cast<float>(line.size());
}

// Splits paragraphs at "\n" and, with wrap, between words where a line would pass maxWidth.
std::vector<std::string> breakLines(const std::string& text, Font* font, int size, bool wrap, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty paragraph also becomes a line, so consecutive breaks keep their blank lines and
        // an empty text still yields one line.
        if (!wrap || widthOf(font, size, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                // Greedy filling: with words 30, 40 and 50 wide, spaces of 10 and maxWidth 85, the
                // first two share a line (80) and the third starts the next. The check for an
                // empty line lets a word wider than maxWidth stand alone, unsplit, without an
                // empty line before it.
                if (!line.empty() && widthOf(font, size, candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (space == std::string::npos) break;
                pos = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

Text::Layout layoutAt(const Text& t, const UiRect& rect, int size, bool wrap) {
    Text::Layout out;
    out.fontSize = size;
    Font* font = Font::get(t.bold, size);
    out.lineHeight = font ? font->lineSkip() : 1.17f * static_cast<float>(size);
    std::vector<std::string> lines = breakLines(t.text, font, size, wrap, rect.width());
    float total = out.lineHeight * static_cast<float>(lines.size());
    float top = rect.max.y;
    // The y axis points up, so top is the upper edge of the whole block. In a rectangle from 0 to
    // 100, two lines of height 20 centred start at 50 + 20 = 70, and their boxes have their lower
    // edges at 50 and 30.
    if (t.verticalAlign == Text::VAlign::Middle) top = rect.center().y + total * 0.5f;
    if (t.verticalAlign == Text::VAlign::Bottom) top = rect.min.y + total;
    float widest = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        float w = widthOf(font, size, lines[i]);
        widest = std::max(widest, w);
        float x = rect.min.x;
        if (t.horizontalAlign == Text::HAlign::Center) x = rect.center().x - w * 0.5f;
        if (t.horizontalAlign == Text::HAlign::Right) x = rect.max.x - w;
        float y = top - out.lineHeight * static_cast<float>(i + 1);
        out.lines.push_back({lines[i], {{x, y}, {x + w, y + out.lineHeight}}});
    }
    out.size = {widest, total};
    return out;
}

bool fits(const Text::Layout& layout, const UiRect& rect) {
    // Half a unit of slack keeps rounding in the measured sizes from rejecting a text that just
    // fits.
    return layout.size.x <= rect.width() + 0.5f && layout.size.y <= rect.height() + 0.5f;
}

}  // namespace

Text::Layout Text::layout(const UiRect& rect) const {
    if (!bestFit) return layoutAt(*this, rect, fontSize, wrap);
    // The largest size that fits; the smallest bound when none does.
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
    // The lower bound is laid out first, so there is a result even if no size fits. The search
    // takes it that once a size fails, larger ones fail too.
    Layout best = layoutAt(*this, rect, lo, wrap);
    while (lo < hi) {
        // Rounds up so that mid is above lo and each step shrinks the range; with 10 and 11,
        // rounding down would try 10 again without end. Bounds 10 and 80 try 45 first.
        int mid = (lo + hi + 1) / 2;
        Layout attempt = layoutAt(*this, rect, mid, wrap);
        if (fits(attempt, rect)) {
            lo = mid;
            best = std::move(attempt);
        } else {
            hi = mid - 1;
        }
    }
    return best.fontSize == lo ? best : layoutAt(*this, rect, lo, wrap);
}

glm::vec2 Text::preferredSize() const {
    // With wrapping off the size does not depend on the rectangle, so a huge one serves. This
    // measures at fontSize even when bestFit is set.
    return layoutAt(*this, UiRect{{0.0f, 0.0f}, {1e9f, 1e9f}}, fontSize, false).size;
}

void Text::Bind(TypeRegistry& registry) {
    registry.component<Text>("Text")
        .field("color", &Graphic::baseColor)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("text", &Text::text)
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
}

}  // namespace engine
