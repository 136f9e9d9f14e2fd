#pragma once
// Draws the loaded scenes into the window with OpenGL 3.3 core, every frame: the sky, opaque
// meshes (lit, fogged), the water, blob shadows, then transparent meshes, sprites and particles
// from back to front, then pictures over the screen (and the frame-time overlay). Meshes and
// textures are uploaded once and dropped when unused for a while.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture;
class Window;

class GlRenderer final : public Renderer {
public:
    /// Needs the window's GL context to be current; the window outlives the renderer.
    GlRenderer(World& world, Window& window);
    ~GlRenderer() override;

    /// False when the shaders did not build (logged); it then draws only the background.
    bool ready() const { return m_ready; }

    glm::ivec2 pixelSize() const override;
    bool drawsPictures() const override { return true; }
    void requestScreenshot(const std::filesystem::path& file) override;
    /// Screenshots saved so far (tests, the F12 key's log line).
    int screenshotsSaved() const { return m_screenshotsSaved; }

    /// Draws and shows one frame.
    void render() override;
    /// Draws one frame without showing it (the benchmark and screenshots use it too).
    void drawFrame();

    /// Milliseconds of CPU time the last drawFrame took.
    double lastFrameMilliseconds() const { return m_lastFrameMs; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::int64_t lastUsed = 0;
        std::shared_ptr<const Texture> keep;  // the serial stays unique while the entry lives
    };

    void drawCamera(const Camera& camera, bool first);
    void setSceneUniforms(GlProgram& p, const Camera& camera);
    void drawSky(const Camera& camera);
    void drawMesh(const RenderQueue::Item& item, const Camera& camera);
    void drawSprite(const RenderQueue::Item& item, const Camera& camera);
    void drawWater(const RenderQueue::Item& item, const Camera& camera);
    void drawParticles(const RenderQueue::Item& item, const Camera& camera);
    void drawShadows(const Camera& camera);
    void drawScreenImages();
    void drawWorldLines(const Camera& camera);
    void updateFpsOverlay();
    void saveScreenshot();
    void bindTexture(const std::shared_ptr<const Texture>& texture);
    const GpuMesh& gpuMesh(const Mesh& mesh);
    void setBlend(bool transparent, bool additive);
    void purgeUnused();

    Window& m_window;
    bool m_ready = false;
    GlProgram m_standard, m_water, m_sky, m_particles, m_shadow, m_screen, m_lines;
    RenderQueue m_queue;
    std::unordered_map<std::uint64_t, GpuMesh> m_meshes;
    std::unordered_map<std::uint64_t, GpuTexture> m_textures;
    std::unordered_map<std::string, std::shared_ptr<const Texture>> m_spriteTextures;
    unsigned m_skyVao = 0, m_skyVbo = 0, m_skyEbo = 0;
    int m_skyIndexCount = 0;
    unsigned m_particleVao = 0, m_cornerVbo = 0, m_instanceVbo = 0;
    unsigned m_screenVao = 0, m_screenVbo = 0;
    unsigned m_linesVao = 0, m_linesVbo = 0;
    std::vector<float> m_instanceData;
    std::int64_t m_frame = 0;
    glm::mat4 m_viewProj{1.0f};
    std::filesystem::path m_screenshotFile;
    int m_screenshotsSaved = 0;
    double m_lastFrameMs = 0.0;

    // The frame-time overlay
    void* m_font = nullptr;  // TTF_Font
    bool m_ownsTtf = false;
    std::shared_ptr<const Texture> m_fpsTexture;
    std::chrono::steady_clock::time_point m_fpsSince;
    int m_fpsFrames = 0;
    double m_fpsCpuMs = 0.0;
};

}  // namespace engine
