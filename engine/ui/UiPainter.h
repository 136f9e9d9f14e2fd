#pragma once
// Turns the interface into the renderer's screen pictures, drawn over the 3D scene: canvases by
// sort order, then every active element in hierarchy order (later ones on top). Images become
// textured rectangles (a horizontal or vertical fill cuts the rectangle and the picture alike; a
// radial fill is drawn through a mask made for its amount), texts one picture per line at the
// screen's pixel size, with their outline or shadow drawn first. Elements are drawn upright at
// the size their scale gives them; a turn of an element does not show in the picture (hit tests
// do take it into account).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class Image;
class Text;
class UiSystem;

class UiPainter {
public:
    /// The pictures of one frame, in drawing order.
    std::vector<Renderer::ScreenImage> build(const UiSystem& ui);
    /// Hands this frame's pictures to the renderer.
    void paint(const UiSystem& ui, Renderer& renderer);

private:
    /// Where an element is: from its own space to the screen, its rectangle, its group alpha.
    struct Placement {
        glm::mat4 toScreen{1.0f};
        UiRect rect;
        float alpha = 1.0f;
    };
    void paintTree(const GameObject& object, const Placement& parent, std::vector<Renderer::ScreenImage>& out);
    void paintImage(const Image& image, const Placement& at, std::vector<Renderer::ScreenImage>& out);
    void paintText(const Text& text, const Placement& at, std::vector<Renderer::ScreenImage>& out);
    std::shared_ptr<const Texture> lineTexture(const std::string& line, bool bold, int pixelSize);
    std::shared_ptr<const Texture> radialMask(const Image& image, int width, int height);

    // Text lines drawn lately, by (text, bold, pixel size); lines unused for a while are dropped.
    struct CachedLine {
        std::shared_ptr<const Texture> texture;
        std::int64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, bool, int>, CachedLine> m_lines;
    std::int64_t m_frame = 0;
};

}  // namespace engine
