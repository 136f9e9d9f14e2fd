#pragma once
// The frame's drawing, as an engine system: at the start of each frame it gives every camera the
// picture's pixel size, and in the render phase it draws the loaded scenes. GlRenderer draws into
// a window; NullRenderer stands in headless, so the game code is the same in both.

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/System.h"

namespace engine {

class Texture;
class World;

class Renderer : public System {
public:
    /// Registers itself with `world` for the frame phases until it is destroyed.
    explicit Renderer(World& world);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    World& world() const { return m_world; }

    /// Size of the picture in pixels (the window's drawable area, or the headless screen size).
    virtual glm::ivec2 pixelSize() const = 0;
    /// Whether frames are really drawn (false headless).
    virtual bool drawsPictures() const = 0;
    /// Saves the next drawn frame to `file` as a PNG. Headless: logged and ignored.
    virtual void requestScreenshot(const std::filesystem::path& file) = 0;
    /// Shows the frame time and frames per second in a corner.
    void setShowFps(bool show) { m_showFps = show; }
    bool showFps() const { return m_showFps; }

    /// A picture over the scene, drawn after everything else in this frame only (overlays, the
    /// user interface). `rect` is (x, y, width, height) in pixels from the bottom-left corner;
    /// `uv` the part of the texture (u0, v0, u1, v1), v from the top.
    struct ScreenImage {
        std::shared_ptr<const Texture> texture;  // null: a plain rectangle of `color`
        glm::vec4 rect{0.0f};
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
        Color color = Color::white();
    };
    void drawScreenImage(ScreenImage image) { m_screenImages.push_back(std::move(image)); }

    /// A line between two world points (world units), drawn through the first camera over the
    /// scene, ignoring depth, in this frame only (the developer menu's collider outlines).
    struct WorldLine {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        Color color = Color::white();
    };
    void drawWorldLine(const WorldLine& line) { m_worldLines.push_back(line); }
    /// The lines asked for so far in this frame.
    const std::vector<WorldLine>& worldLines() const { return m_worldLines; }

    // The frame phases
    void frameStart() override;
    void frameEnd() override {
        m_screenImages.clear();
        m_worldLines.clear();
    }
    /// Drawn after every other system's render phase.
    SystemOrder order() const override { return SystemOrder::Renderer; }

protected:
    const std::vector<ScreenImage>& screenImages() const { return m_screenImages; }

private:
    World& m_world;
    bool m_showFps = false;
    std::vector<ScreenImage> m_screenImages;
    std::vector<WorldLine> m_worldLines;
};

}  // namespace engine
