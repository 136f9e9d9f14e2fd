#pragma once
// A picture (or a plain coloured rectangle) over the element's rectangle. A filled image shows
// only a part of itself, growing from one side (horizontal, vertical) or sweeping round its
// centre (radial), by its fill amount: progress bars, countdown rings. Tweens fill it through
// FillTarget.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/FillTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Texture;

/// One corner of the triangles an image is drawn with: canvas units in the element's own space
/// and picture coordinates (0..1, v down from the top row).
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
};

class Image : public Graphic, public FillTarget {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };

    /// Draws the whole picture, or only the filled part.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 grows from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
    /// top. Radial: the sweep starts at 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial sweeps go clockwise (true) or counter-clockwise.
    bool fillClockwise = true;
    /// Keeps the picture's proportions inside the rectangle (centred, as large as fits).
    bool preserveAspect = false;

    // FillTarget
    float fillAmount() const override { return m_fillAmount; }
    /// Clamped to 0..1.
    void setFillAmount(float amount) override;

    // Picture
    /// A built-in texture name or a picture's asset path ("UI/Icons/coin"); empty: a plain rectangle.
    const std::string& sprite() const { return m_spriteName; }
    /// Loads the picture now (logged when missing: the image then draws as a plain rectangle).
    void setSprite(const std::string& name);
    /// A picture made in code.
    void setTexture(std::shared_ptr<const Texture> texture, std::string name = {});
    const std::shared_ptr<const Texture>& texture() const { return m_texture; }

    /// The triangles (three corners each) that cover the visible part of the image inside `rect`
    /// (the element's rectangle in its own space). Empty when nothing shows.
    std::vector<UiVertex> buildMesh(const UiRect& rect) const;
    /// The part of `rect` the picture covers (smaller than rect with preserveAspect).
    UiRect drawnRect(const UiRect& rect) const;

private:
    float m_fillAmount = 1.0f;
    std::string m_spriteName;
    std::shared_ptr<const Texture> m_texture;
};

class FieldReader;

/// Reads a sprite name that a component keeps for later (a switch's on and off pictures); a name
/// with no built-in texture and no picture under the assets is logged through `r` now, not when
/// the picture is first shown.
void readSpriteName(const FieldReader& r, std::string& out);

}  // namespace engine
