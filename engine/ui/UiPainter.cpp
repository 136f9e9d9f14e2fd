/*
 * Walks each canvas's object tree and turns images and texts into a flat list of textured screen
 * rectangles. The walk hands down a Placement (rectangle, matrix to the screen, alpha), so each
 * element is laid out once, from its parent's result. An object's own pictures enter the list
 * before those of its children, and canvases follow the UI system's order. Line textures are
 * cached across builds under their text, weight and pixel size, and dropped when unused for a
 * while.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr std::int64_t kKeepLinesFrames = 120;
// Bounds the per-pixel work of a radial mask; a fill 600 pixels wide gets a mask 256 wide,
// stretched over its full screen rectangle.
constexpr int kMaxMaskSide = 256;

// A rectangle of the element's own space on the screen, upright (see the header).
glm::vec4 toScreen(const glm::mat4& m, const UiRect& r) {
    glm::vec2 a(m * glm::vec4(r.min, 0.0f, 1.0f));
    glm::vec2 b(m * glm::vec4(r.max, 0.0f, 1.0f));
    // Sorting the corners keeps width and height positive when a negative scale mirrors the
    // element. The result is x, y, width, height.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The matrix's second column is where one unit of height ends up, so its length is the number of
// screen pixels per canvas unit.
float screenScale(const glm::mat4& m) { return glm::length(glm::vec2(m[1])); }

Color tinted(const Graphic& g, float alpha) {
    const Color& c = g.baseColor;
    return {c.r * g.tint.r, c.g * g.tint.g, c.b * g.tint.b, c.a * g.tint.a * alpha};
}

}  // namespace

std::vector<Renderer::ScreenImage> UiPainter::build(const UiSystem& ui) {
    // Counts builds, and is the clock for the age of cached lines.
    ++m_frame;
    std::vector<Renderer::ScreenImage> out;
    for (Canvas* canvas : ui.canvasesInOrder())
        paintTree(canvas->gameObject(), Placement{}, out);
    // A line last used in build 10 survives build 130 and goes in build 131. This runs after the
    // walk, so lines used in this build are already stamped.
    std::erase_if(m_lines, [&](const auto& entry) { return m_frame - entry.second.lastUsed > kKeepLinesFrames; });
    return out;
}

void UiPainter::paint(const UiSystem& ui, Renderer& renderer) {
    for (Renderer::ScreenImage& image : build(ui))
        renderer.drawScreenImage(std::move(image));
}

void UiPainter::paintTree(const GameObject& object, const Placement& parent, std::vector<Renderer::ScreenImage>& out) {
    // Walked from the canvas down: every object reached is active in the hierarchy.
    Placement at;
    RectTransform* rect = object.getComponent<RectTransform>();
    // Has to come before localMatrix is read: the layout writes the Transform's local position,
    // and the matrix would otherwise hold the old place.
    at.rect = rect ? rect->layoutIn(parent.rect) : UiRect{};
    at.toScreen = parent.toScreen * object.transform().localMatrix();
    at.alpha = parent.alpha;
    // Nested groups multiply: 0.5 inside 0.5 leaves 0.25 for everything below. A disabled group
    // changes nothing.
    for (const CanvasGroup* g : object.getComponents<CanvasGroup>()) {
        if (g->enabled()) at.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    }
    if (at.alpha <= 0.0f) return;  // nothing below shows
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) paintImage(*image, at, out);
        if (const auto* text = dynamic_cast<const Text*>(c.get())) paintText(*text, at, out);
    }
    for (const Transform* child : object.transform().children()) {
        if (child->gameObject().activeSelf()) paintTree(child->gameObject(), at, out);
    }
}

void UiPainter::paintImage(const Image& image, const Placement& at, std::vector<Renderer::ScreenImage>& out) {
    if (!image.rectTransform()) return;
    Color color = tinted(image, at.alpha);
    if (color.a <= 0.0f) return;
    const glm::mat4& m = at.toScreen;
    UiRect full = image.drawnRect(at.rect);
    if (full.width() <= 0.0f || full.height() <= 0.0f) return;

    Renderer::ScreenImage picture;
    picture.texture = image.texture();
    picture.color = color;
    bool radial =
        image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial && image.fillAmount() < 1.0f;
    if (radial) {
        // An empty wedge draws nothing. A full one never gets here, since radial asks for an
        // amount below 1, and takes the cheaper path without a mask.
        if (image.fillAmount() <= 0.0f) return;
        glm::vec4 onScreen = toScreen(m, full);
        int w = std::clamp(static_cast<int>(std::ceil(onScreen.z)), 1, kMaxMaskSide);
        int h = std::clamp(static_cast<int>(std::ceil(onScreen.w)), 1, kMaxMaskSide);
        picture.texture = radialMask(image, w, h);
        picture.rect = onScreen;
        out.push_back(std::move(picture));
        return;
    }
    // Simple images and straight fills: one rectangle, cut with its picture coordinates.
    std::vector<UiVertex> mesh = image.buildMesh(full);
    if (mesh.empty()) return;
    // The list holds only rectangles, so the mesh is reduced to its bounds, in position and in
    // picture coordinates alike.
    UiRect part{mesh[0].position, mesh[0].position};
    glm::vec2 uvMin = mesh[0].uv, uvMax = mesh[0].uv;
    for (const UiVertex& v : mesh) {
        part.min = glm::min(part.min, v.position);
        part.max = glm::max(part.max, v.position);
        uvMin = glm::min(uvMin, v.uv);
        uvMax = glm::max(uvMax, v.uv);
    }
    picture.rect = toScreen(m, part);
    picture.uv = {uvMin.x, uvMin.y, uvMax.x, uvMax.y};
    out.push_back(std::move(picture));
}

std::shared_ptr<const Texture> UiPainter::radialMask(const Image& image, int width, int height) {
    // The picture (or plain white) resampled to the mask's size, with everything outside the
    // filled wedge made transparent. Triangles of the image's own fill mesh decide what is inside.
    const std::shared_ptr<const Texture>& source = image.texture();
    // The fill is built in a unit square, so mask pixels can be tested as fractions whatever the
    // element's size.
    UiRect unit{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::vector<UiVertex> mesh = image.buildMesh(unit);
    auto inside = [&](glm::vec2 p) {
        for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
            glm::vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
            float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
            float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
            float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
            // The three values say on which side of each edge the point lies. Mixed signs mean
            // outside; accepting either sign alone makes the winding irrelevant, and a zero counts
            // as inside, so no gap opens between neighbouring triangles.
            bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
            if (!(hasNeg && hasPos)) return true;
        }
        return false;
    };
    // Starts as opaque white, which is what remains inside the wedge when the image has no
    // picture.
    std::vector<std::uint8_t> px(static_cast<size_t>(width * height * 4), 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples pixel centres and flips y, because rows run downwards and the mesh upwards:
            // in a 4 by 4 mask the first pixel is (0.125, 0.875).
            glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                        1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height));  // rows from the top
            std::uint8_t* d = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            if (source && source->width() > 0 && source->height() > 0) {
                // Takes the nearest source pixel without blending; from a source 8 wide to a mask
                // 4 wide, column 3 reads column 6.
                int sx = std::min(source->width() - 1, x * source->width() / width);
                int sy = std::min(source->height() - 1, y * source->height() / height);
                size_t at = static_cast<size_t>(sy) * static_cast<size_t>(source->width()) + static_cast<size_t>(sx);
                const std::uint8_t* s = &source->pixels()[at * 4];
                std::copy(s, s + 4, d);
            }
            if (!inside(p)) d[3] = 0;
        }
    }
    auto mask = std::make_shared<Texture>(width, height, std::move(px), "radial fill");
    mask->repeat = false;
    mask->mipmaps = false;
    return mask;
}

std::shared_ptr<const Texture> UiPainter::lineTexture(const std::string& line, bool bold, int pixelSize) {
    auto key = std::make_tuple(line, bold, pixelSize);
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        Font* font = Font::get(bold, pixelSize);
        // A missing font is cached as a null texture, so the lookup is not repeated on every
        // build; paintText skips such lines.
        it = m_lines.emplace(key, CachedLine{font ? font->render(line) : nullptr, 0}).first;
    }
    it->second.lastUsed = m_frame;
    return it->second.texture;
}

void UiPainter::paintText(const Text& text, const Placement& at, std::vector<Renderer::ScreenImage>& out) {
    if (!text.rectTransform() || text.text.empty()) return;
    Color color = tinted(text, at.alpha);
    if (color.a <= 0.0f) return;
    const glm::mat4& m = at.toScreen;
    float scale = screenScale(m);
    if (scale <= 0.0f) return;
    Text::Layout layout = text.layout(at.rect);
    // Layout works in canvas units, but glyphs are rendered at their size on the screen: size 40
    // at scale 1.5 gives a 60-pixel font, drawn without stretching.
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale)));

    std::vector<glm::vec2> effectOffsets;
    if (text.effect == Text::Effect::Shadow) effectOffsets.push_back(text.effectDistance * scale);
    if (text.effect == Text::Effect::Outline) {
        glm::vec2 d = glm::abs(text.effectDistance) * scale;
        // The outline is four copies of the line shifted to the diagonal corners; the absolute
        // value makes the sign of effectDistance irrelevant here, while for a shadow it sets the
        // direction.
        effectOffsets = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    }
    Color effect = text.effectColor;
    // The effect fades with the text: an effect alpha of 0.5 on a text at 0.5 gives 0.25.
    effect.a *= color.a;

    for (const Text::Line& line : layout.lines) {
        std::shared_ptr<const Texture> picture = lineTexture(line.text, text.bold, pixelSize);
        if (!picture) continue;
        glm::vec4 box = toScreen(m, line.box);
        // The line's picture at its own pixel size, its top at the top of the line's box.
        glm::vec4 place{box.x, box.y + box.w - static_cast<float>(picture->height()),
                        static_cast<float>(picture->width()), static_cast<float>(picture->height())};
        // Effect copies go into the list before the line itself, and all share one cached texture,
        // differing only in place and colour.
        for (glm::vec2 offset : effectOffsets)
            out.push_back({picture, place + glm::vec4(offset, 0.0f, 0.0f), {0, 0, 1, 1}, effect});
        out.push_back({picture, place, {0, 0, 1, 1}, color});
    }
}

}  // namespace engine
