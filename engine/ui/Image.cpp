/*
 * Holds a picture and turns it into triangles for a given rectangle. The rectangle is first shrunk
 * to the picture's proportions if asked, then covered whole, cut along one axis or swept as a fan,
 * depending on type, fill method and amount. Picture coordinates are taken from the uncut
 * rectangle, so filling uncovers the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/NamedValue.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Gives a point the picture coordinates of its place within `r`, which must not have a zero side.
// Positions run upwards and v downwards, so the bottom-left corner gets (0, 1).
UiVertex vertexAt(const UiRect& r, glm::vec2 p) {
    glm::vec2 f = (p - r.min) / r.size();
    return {p, {f.x, 1.0f - f.y}};
}

void addQuad(std::vector<UiVertex>& out, const UiRect& full, const UiRect& part) {
    UiVertex a = vertexAt(full, part.min), b = vertexAt(full, {part.max.x, part.min.y});
    UiVertex c = vertexAt(full, part.max), d = vertexAt(full, {part.min.x, part.max.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The point where a ray from the centre at `angle` (radians, in the square [-1, 1]², 0 = right,
// counter-clockwise) leaves the square.
glm::vec2 squareEdge(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // The larger of the two parts is at least about 0.707, so this never divides by zero. At 45°
    // it is 1.414 and the point lands on the corner (1, 1).
    float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return d * t;
}

}  // namespace

void Image::setFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::setSprite(const std::string& name) {
    m_spriteName = name;
    m_texture.reset();
    if (name.empty()) return;
    // Without a world there are no assets to pass on, and the lookup gets a null database.
    World* world = World::currentOrNull();
    m_texture = Texture::find(name, world ? &world->assets() : nullptr);
}

void Image::setTexture(std::shared_ptr<const Texture> texture, std::string name) {
    m_texture = std::move(texture);
    m_spriteName = std::move(name);
}

UiRect Image::drawnRect(const UiRect& rect) const {
    if (!preserveAspect || !m_texture || m_texture->width() <= 0 || m_texture->height() <= 0) return rect;
    float pictureAspect = static_cast<float>(m_texture->width()) / static_cast<float>(m_texture->height());
    glm::vec2 size = rect.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return rect;
    glm::vec2 fitted = size;
    // A square picture in a 200×100 rectangle: 2 is more than 1, so the width shrinks to 100 and
    // the height stays.
    if (size.x / size.y > pictureAspect) {
        fitted.x = size.y * pictureAspect;
    } else {
        fitted.y = size.x / pictureAspect;
    }
    glm::vec2 c = rect.center();
    return {c - fitted * 0.5f, c + fitted * 0.5f};
}

std::vector<UiVertex> Image::buildMesh(const UiRect& rect) const {
    std::vector<UiVertex> out;
    UiRect r = drawnRect(rect);
    if (r.width() <= 0.0f || r.height() <= 0.0f) return out;
    // A full image needs no cutting, whatever its fill method.
    if (type == Type::Simple || m_fillAmount >= 1.0f) {
        addQuad(out, r, r);
        return out;
    }
    if (m_fillAmount <= 0.0f) return out;

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        UiRect part = r;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // With a width of 200 and an amount of 0.25 the extent is 50: origin 0 keeps the left 50
        // units with u from 0 to 0.25, any other origin the right 50.
        float extent = r.size()[axis] * m_fillAmount;
        if (fillOrigin == 0) {
            part.max[axis] = r.min[axis] + extent;
        } else {
            part.min[axis] = r.max[axis] - extent;
        }
        addQuad(out, r, part);
        return out;
    }

    // Radial: a fan from the centre, swept by angle in the rectangle's own proportions, broken at
    // the corners so that every edge of the fan stays on the rectangle's border.
    static constexpr std::array<float, 4> kStart = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom right top left
    float start = kStart[static_cast<size_t>(std::clamp(fillOrigin, 0, 3))];
    // Angles grow counter-clockwise, so a clockwise sweep is negative.
    float sweep = 2.0f * kPi * m_fillAmount * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // Starts lie between -90° and 180° and a sweep is less than a full turn, so the corners that
    // matter lie between -450° and 540°. These steps cover -675° to 765°.
    for (int k = -8; k <= 8; ++k) {  // corners at 45° + k·90° that the sweep passes
        float corner = 0.25f * kPi + static_cast<float>(k) * 0.5f * kPi;
        // Strict comparisons leave out a corner that coincides with the end of the sweep, which
        // would add a triangle without area.
        bool inside =
            sweep < 0.0f ? (corner < start && corner > start + sweep) : (corner > start && corner < start + sweep);
        if (inside) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // Neighbouring angles must follow the sweep, as each pair becomes one triangle. From the
    // bottom, clockwise at 0.5, the list is -90°, -135°, -225°, -270°: three triangles over the
    // left half.
    if (sweep < 0.0f) {
        std::sort(angles.begin(), angles.end(), std::greater<>());
    } else {
        std::sort(angles.begin(), angles.end());
    }
    glm::vec2 c = r.center();
    glm::vec2 half = r.size() * 0.5f;
    UiVertex centre = vertexAt(r, c);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // Multiplying by the half size stretches the square's border onto the rectangle's, so
        // corners meet corners in any proportions.
        UiVertex a = vertexAt(r, c + squareEdge(angles[i]) * half);
        UiVertex b = vertexAt(r, c + squareEdge(angles[i + 1]) * half);
        out.insert(out.end(), {centre, a, b});
    }
    return out;
}

void Image::Bind(TypeRegistry& registry) {
    registry.component<Image>("Image")
        .field("color", &Graphic::baseColor)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("sprite", [](Image& i, const FieldReader& r) { i.setSprite(r.string()); })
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
}

void readSpriteName(const FieldReader& r, std::string& out) {
    out = r.string(out);
    if (out.empty() || Texture::builtin(out)) return;
    World* world = World::currentOrNull();
    // With no world there is nothing to check against, and the name is kept without a message.
    if (world && !world->assets().exists(out, ".png")) {
        r.error("no sprite " + out + " (no built-in texture or picture " + out + ".png)");
    }
}

}  // namespace engine
