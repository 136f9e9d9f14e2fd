/*
 * Draws a world with OpenGL: each frame the render queue collects what is visible, each camera
 * draws it in passes (opaque, water, sky, shadows, transparent), and lines and screen pictures go
 * on top before the window swaps. Meshes and textures are uploaded on first use, cached by serial
 * number and freed after a stretch without use. The passes share GL state (program in use,
 * blending, culling, depth writes), so each draw method relies on the pass before it having set or
 * restored that state. m_viewProj belongs to the camera being drawn, and m_instanceData is scratch
 * refilled by each user.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

constexpr const char* kOverlayFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* kOverlayFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Frames a mesh or texture may go undrawn before purgeUnused() frees it, about five seconds at 60
// frames per second.
constexpr std::int64_t kPurgeAfterFrames = 300;

// What lights and fogs the scene when it carries no RenderSettings or Light.
struct SceneLook {
    bool fog = false;
    Color fogColor = Color::hex(0xcfeeff);
    float fogStart = 25.0f, fogEnd = 90.0f;
    Color ambientSky = Color::hex(0xb8d4ee), ambientGround = Color::hex(0x8a8f80);
    // Borrowed from the RenderSettings; null means drawSky uses its fallback material. A look is
    // built afresh for each use and not kept between frames.
    const Material* sky = nullptr;
    glm::vec3 lightDir = glm::normalize(glm::vec3(-0.3f, -0.8f, 0.5f));
    glm::vec3 lightColor{0.9f};
};

// Settings and light fall back separately: a scene with a Light but no RenderSettings keeps the
// default fog and ambient colours and takes just the direction and colour from the light.
SceneLook lookOf(const RenderQueue& q) {
    SceneLook s;
    if (const RenderSettings* r = q.settings()) {
        s.fog = r->fog;
        s.fogColor = r->fogColor;
        s.fogStart = r->fogStart;
        s.fogEnd = r->fogEnd;
        s.ambientSky = r->ambientSky;
        s.ambientGround = r->ambientGround;
        s.sky = r->sky.get();
    }
    if (const Light* l = q.light()) {
        s.lightDir = glm::normalize(l->transform().forward());
        // Intensity is multiplied into the colour, so the shaders need no uniform of their own for
        // it.
        s.lightColor = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    }
    return s;
}

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

const Material& defaultMeshMaterial() {
    static const Material m;
    return m;
}

// Without a material a sprite is unlit and blended, so its picture shows in its own colours and
// its alpha counts.
const Material& defaultSpriteMaterial() {
    static const Material m = [] {
        Material x;
        x.lit = false;
        x.transparent = true;
        return x;
    }();
    return m;
}

const Material& defaultParticleMaterial() {
    static const Material m = [] {
        Material x;
        x.lit = false;
        x.transparent = true;
        x.texture = "Particle";
        return x;
    }();
    return m;
}

}  // namespace

// The window's GL context must be current here, as it must be for the destructor and render().
GlRenderer::GlRenderer(World& world, Window& window) : Renderer(world), m_window(window) {
    DriverAllocations driver;  // the compiler's caches live as long as the process
    // The chain stops at the first program that fails, leaving the later ones unbuilt. The buffers
    // below are created all the same, and drawFrame() looks at m_ready before using any program.
    m_ready = m_standard.build("standard", glshaders::kStandardVertex, glshaders::kStandardFragment) &&
              m_water.build("water", glshaders::kWaterVertex, glshaders::kWaterFragment) &&
              m_sky.build("sky", glshaders::kSkyVertex, glshaders::kSkyFragment) &&
              m_particles.build("particles", glshaders::kParticleVertex, glshaders::kParticleFragment) &&
              m_shadow.build("shadow", glshaders::kStandardVertex, glshaders::kShadowFragment) &&
              m_screen.build("screen", glshaders::kScreenVertex, glshaders::kScreenFragment) &&
              m_lines.build("lines", glshaders::kLinesVertex, glshaders::kLinesFragment);

    // The sky: a grid over the screen in normalised device coordinates, finer across the
    // horizon's height than along it.
    {
        // 9 × 49 = 441 corners, and 8 × 48 cells of two triangles, so 2304 indices.
        const int cols = 8, rows = 48;
        std::vector<float> grid;
        std::vector<std::uint32_t> indices;
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= cols; ++c) {
                grid.push_back(static_cast<float>(c) / cols * 2.0f - 1.0f);
                grid.push_back(static_cast<float>(r) / rows * 2.0f - 1.0f);
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // Corners are numbered row by row, nine to a row: the cell at row 1, column 2 has
                // i = 11 and up = 20, giving the triangles 11, 12, 20 and 12, 21, 20.
                auto i = static_cast<std::uint32_t>(r * (cols + 1) + c);
                auto up = i + static_cast<std::uint32_t>(cols + 1);
                indices.insert(indices.end(), {i, i + 1, up, i + 1, up + 1, up});
            }
        }
        m_skyIndexCount = static_cast<int>(indices.size());
        glGenVertexArrays(1, &m_skyVao);
        glBindVertexArray(m_skyVao);
        glGenBuffers(1, &m_skyVbo);
        glBindBuffer(GL_ARRAY_BUFFER, m_skyVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glGenBuffers(1, &m_skyEbo);
        // The index buffer's binding is stored in the bound vertex array, so this must come while
        // m_skyVao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_skyEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    // Particles: one square of four corners, drawn once per particle with its own values.
    glGenVertexArrays(1, &m_particleVao);
    glBindVertexArray(m_particleVao);
    // In the order of a triangle strip: bottom left, bottom right, top left, top right. The square
    // has side 1, so a particle's size scales it directly.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &m_cornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &m_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // Nine floats per particle: position and size, then colour, then rotation in radians.
    // drawParticles() must write them in this order.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 moves the attribute on once per particle instead of once per corner; without
    // it the four corners would read four different particles.
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(4, 1);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glVertexAttribDivisor(5, 1);

    // Screen pictures: four corners of (x, y, u, v), rewritten per picture.
    glGenVertexArrays(1, &m_screenVao);
    glBindVertexArray(m_screenVao);
    glGenBuffers(1, &m_screenVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_screenVbo);
    // Room for one picture to begin with; drawScreenImages() replaces the storage with as much as
    // the frame needs.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    // The engine's space is mirrored into GL's view space (z forward), so outsides wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the sky lies at the far plane, the very depth the buffer is
    // cleared to, and would fail a strict test.
    glDepthFunc(GL_LEQUAL);
    m_fpsSince = std::chrono::steady_clock::now();
    if (!m_ready) {
        Log::error("renderer: shaders failed; only the background is drawn");
        return;
    }
    // The context's first draw sets up driver state for good; done here, inside the marked
    // stretch, and then cleared by the first frame.
    m_sky.use();
    glBindVertexArray(m_skyVao);
    glDrawElements(GL_TRIANGLES, m_skyIndexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Waits until the draw has really been carried out, so that what the driver sets up for it
    // falls inside the lifetime of `driver`.
    glFinish();
}

// Frees GL objects by name, so the context has to be alive still. Names that are 0 are ignored by
// GL, but the line buffers are made on first use and are checked all the same.
GlRenderer::~GlRenderer() {
    for (auto& [serial, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [serial, t] : m_textures)
        glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &m_skyVao);
    glDeleteBuffers(1, &m_skyVbo);
    glDeleteBuffers(1, &m_skyEbo);
    glDeleteVertexArrays(1, &m_particleVao);
    glDeleteBuffers(1, &m_cornerVbo);
    glDeleteBuffers(1, &m_instanceVbo);
    glDeleteVertexArrays(1, &m_screenVao);
    glDeleteBuffers(1, &m_screenVbo);
    if (m_linesVao) glDeleteVertexArrays(1, &m_linesVao);
    if (m_linesVbo) glDeleteBuffers(1, &m_linesVbo);
    // The font must be closed before the library that made it is shut down, and the library is
    // shut down here just when this renderer started it.
    if (m_font) TTF_CloseFont(static_cast<TTF_Font*>(m_font));
    if (m_ownsTtf) TTF_Quit();
}

glm::ivec2 GlRenderer::pixelSize() const { return m_window.drawableSize(); }

// One request is held at a time: a second one before the next frame replaces the first.
void GlRenderer::requestScreenshot(const std::filesystem::path& file) { m_screenshotFile = file; }

void GlRenderer::render() {
    drawFrame();
    // Read before the swap, because the contents of the back buffer are undefined after it. The
    // picture includes the overlay and the screen images.
    if (!m_screenshotFile.empty()) saveScreenshot();
    m_window.swap();
}

void GlRenderer::drawFrame() {
    auto started = std::chrono::steady_clock::now();
    ++m_frame;
    const glm::ivec2 size = pixelSize();
    glViewport(0, 0, size.x, size.y);
    m_queue.collect(world());
    // With a camera and working shaders the first camera clears the picture itself. This covers
    // the other cases, where the window would otherwise show leftovers.
    if (m_queue.cameras().empty() || !m_ready) {
        const SceneLook look = lookOf(m_queue);
        glClearColor(look.fogColor.r, look.fogColor.g, look.fogColor.b, 1.0f);
        // glClear leaves the depth buffer alone while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (m_ready) {
        bool first = true;
        for (Camera* camera : m_queue.cameras()) {
            // The size comes first, since the camera's projection takes its aspect ratio from it.
            camera->setPixelSize(size.x, size.y);
            m_queue.sortFor(*camera);
            drawCamera(*camera, first);
            first = false;
        }
        if (!worldLines().empty() && !m_queue.cameras().empty()) drawWorldLines(*m_queue.cameras().front());
        // Before the screen images, so that a freshly made text is shown in this same frame.
        if (showFps()) updateFpsOverlay();
        drawScreenImages();
    }
    // Looking once in 60 frames keeps the walk over both caches cheap; an unused entry may
    // therefore outlive the limit by up to 59 frames.
    if (m_frame % 60 == 0) purgeUnused();
    // Measured before the swap, so waiting for the display is not counted. The overlay adds it up
    // in the next frame.
    m_lastFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Works on the program in use, so p.use() must come first, and m_viewProj must hold this camera's
// matrix. A shader that lacks one of these uniforms gets location −1, which GL ignores, so one
// method can serve several programs.
void GlRenderer::setSceneUniforms(GlProgram& p, const Camera& camera) {
    const SceneLook look = lookOf(m_queue);
    glUniform3fv(p.uniform("uCameraPos"), 1, glm::value_ptr(camera.transform().position()));
    glUniform3fv(p.uniform("uLightDir"), 1, glm::value_ptr(look.lightDir));
    glUniform3fv(p.uniform("uLightColor"), 1, glm::value_ptr(look.lightColor));
    glUniform3fv(p.uniform("uAmbientSky"), 1, glm::value_ptr(rgb(look.ambientSky)));
    glUniform3fv(p.uniform("uAmbientGround"), 1, glm::value_ptr(rgb(look.ambientGround)));
    glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(rgb(look.fogColor)));
    glUniform3f(p.uniform("uFog"), look.fogStart, look.fogEnd, look.fog ? 1.0f : 0.0f);
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
}

void GlRenderer::drawCamera(const Camera& camera, bool first) {
    m_viewProj = camera.projectionMatrix() * camera.viewMatrix();
    glDepthMask(GL_TRUE);
    if (first) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // A later camera draws over the picture of the earlier ones, so the colour stays. The
        // depth goes, or nearer things of an earlier camera would hide what this one draws.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glDisable(GL_BLEND);
    // Back faces are skipped for opaque meshes alone; water, shadows and transparent items are
    // drawn from both sides.
    glEnable(GL_CULL_FACE);
    m_standard.use();
    setSceneUniforms(m_standard, camera);
    for (const auto& item : m_queue.opaque())
        drawMesh(item, camera);

    glDisable(GL_CULL_FACE);
    if (!m_queue.water().empty()) {
        m_water.use();
        setSceneUniforms(m_water, camera);
        for (const auto& item : m_queue.water())
            drawWater(item, camera);
    }
    // The sky after everything opaque: it lies at the far plane, so only the pixels nothing else
    // covered are shaded (a software renderer pays for every pixel).
    if (first) drawSky(camera);
    // After the opaque things, water and sky, since the spots darken by blending what is already
    // in the picture.
    drawShadows(camera);

    // Transparent things in front of each other: tested against depth, not writing it.
    glDepthMask(GL_FALSE);
    // The items must stay in their sorted order, so they cannot be grouped by program; remembering
    // the current one at least saves the switch and its uniforms between neighbours of the same
    // kind.
    GlProgram* current = nullptr;
    for (const auto& item : m_queue.transparent()) {
        GlProgram& wanted = item.kind == RenderQueue::Kind::Particles ? m_particles : m_standard;
        if (current != &wanted) {
            wanted.use();
            setSceneUniforms(wanted, camera);
            current = &wanted;
        }
        switch (item.kind) {
            case RenderQueue::Kind::Mesh:
                drawMesh(item, camera);
                break;
            case RenderQueue::Kind::Sprite:
                drawSprite(item, camera);
                break;
            case RenderQueue::Kind::Particles:
                drawParticles(item, camera);
                break;
        }
    }
    // Depth writes are turned on again for the next camera and for whatever is drawn after the
    // cameras.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawSky(const Camera& camera) {
    const SceneLook look = lookOf(m_queue);
    Material fallback;
    fallback.shader = "Sky";
    const Material& sky = look.sky ? *look.sky : fallback;
    // Cutting the matrix down to its rotation drops the camera's position, so the sky does not
    // shift as the camera moves.
    glm::mat4 viewRotation = glm::mat4(glm::mat3(camera.viewMatrix()));
    // The inverse leads from a point on the screen back to a direction in the world, which the sky
    // colours depend on.
    glm::mat4 inverse = glm::inverse(camera.projectionMatrix() * viewRotation);
    m_sky.use();
    glUniformMatrix4fv(m_sky.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(m_sky.uniform("uTop"), 1, glm::value_ptr(rgb(sky.skyTop)));
    glUniform3fv(m_sky.uniform("uHorizon"), 1, glm::value_ptr(rgb(sky.skyHorizon)));
    glUniform3fv(m_sky.uniform("uBottom"), 1, glm::value_ptr(rgb(sky.skyBottom)));
    glUniform1f(m_sky.uniform("uHorizonHeight"), sky.horizonHeight);
    glUniform3fv(m_sky.uniform("uFogColor"), 1, glm::value_ptr(rgb(look.fogColor)));
    glUniform1f(m_sky.uniform("uFogOn"), look.fog ? 1.0f : 0.0f);
    // The sky must not leave depth behind, or it could compete with what is drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(m_skyVao);
    glDrawElements(GL_TRIANGLES, m_skyIndexCount, GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
}

void GlRenderer::setBlend(bool transparent, bool additive) {
    if (!transparent) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Additive colours are summed onto the picture and alpha plays no part in the blending; the
    // sum does not depend on drawing order.
    if (additive) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Expects m_standard in use with its scene uniforms set, as drawCamera() does for both the opaque
// and the transparent pass.
void GlRenderer::drawMesh(const RenderQueue::Item& item, const Camera& /*camera*/) {
    const Material& m = item.drawable->sharedMaterial() ? *item.drawable->sharedMaterial() : defaultMeshMaterial();
    GlProgram& p = m_standard;
    const GpuMesh& gpu = gpuMesh(*item.mesh);
    // Normals need the inverse transpose to stay at right angles to a surface scaled unevenly: a
    // scale of (2, 1, 1) multiplies them by (0.5, 1, 1).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.uniform("uUvTransform"), m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
    glUniform4fv(p.uniform("uColor"), 1, glm::value_ptr(rgba(m.color)));
    glUniform1i(p.uniform("uLit"), m.lit ? 1 : 0);
    // Squaring spreads the low values: glossiness 0 gives 8, 0.5 gives 70 and 1 gives 256. A
    // higher exponent makes a smaller, sharper highlight.
    float exponent = 8.0f + 248.0f * m.glossiness * m.glossiness;
    glUniform3f(p.uniform("uSpecular"), m.specular, exponent, m.rim);
    std::shared_ptr<const Texture> picture = m.resolveTexture(&world().assets());
    glUniform1i(p.uniform("uHasTexture"), picture ? 1 : 0);
    bindTexture(picture);
    setBlend(m.transparent, m.additive);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::drawSprite(const RenderQueue::Item& item, const Camera& /*camera*/) {
    const auto* sprite = static_cast<const SpriteRenderer*>(item.drawable);
    const Material& m = sprite->sharedMaterial() ? *sprite->sharedMaterial() : defaultSpriteMaterial();
    static const std::shared_ptr<const Mesh> quad = Mesh::builtin("Quad");
    // The size is applied before the object's own transform, so both scales multiply. Depth keeps
    // a factor of 1, because 0 would leave the matrix without an inverse for the normals.
    glm::mat4 model = glm::scale(item.model, glm::vec3(sprite->size, 1.0f));
    GlProgram& p = m_standard;
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.uniform("uUvTransform"), 1.0f, 1.0f, 0.0f, 0.0f);
    const Color c = sprite->color;
    // Material and sprite colours multiply channel by channel: alpha 0.5 in both gives 0.25.
    glUniform4f(p.uniform("uColor"), m.color.r * c.r, m.color.g * c.g, m.color.b * c.b, m.color.a * c.a);
    glUniform1i(p.uniform("uLit"), m.lit ? 1 : 0);
    glUniform3f(p.uniform("uSpecular"), 0.0f, 1.0f, 0.0f);
    std::shared_ptr<const Texture> picture;
    // A sprite's own picture name wins; the material's texture is used when the name is empty.
    if (!sprite->sprite.empty()) {
        // Looked up once per name, so that a missing picture is logged once.
        auto found = m_spriteTextures.find(sprite->sprite);
        if (found == m_spriteTextures.end()) {
            // A failed lookup is stored as null as well, and the sprite is then drawn as a plain
            // coloured square.
            found = m_spriteTextures.emplace(sprite->sprite, Texture::find(sprite->sprite, &world().assets())).first;
        }
        picture = found->second;
    } else {
        picture = m.resolveTexture(&world().assets());
    }
    glUniform1i(p.uniform("uHasTexture"), picture ? 1 : 0);
    bindTexture(picture);
    // Sprites are blended whatever the material's transparent flag says.
    setBlend(true, m.additive);
    // The first gpuMesh() call may upload the quad and unbind the vertex array, so binding comes
    // after it. The second call finds the quad in the cache and leaves the binding alone.
    glBindVertexArray(gpuMesh(*quad).vao);
    glDrawElements(GL_TRIANGLES, gpuMesh(*quad).indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::drawWater(const RenderQueue::Item& item, const Camera& /*camera*/) {
    const Material& m = item.drawable->sharedMaterial() ? *item.drawable->sharedMaterial() : defaultMeshMaterial();
    GlProgram& p = m_water;
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    // Game time, so the waves stand still when the game is paused.
    glUniform1f(p.uniform("uTime"), static_cast<float>(world().time().gameTime()));
    glUniform3f(p.uniform("uWave"), m.waveHeight, m.waveLength, m.waveSpeed);
    glUniform4fv(p.uniform("uColor"), 1, glm::value_ptr(rgba(m.color)));
    glUniform4fv(p.uniform("uShallowColor"), 1, glm::value_ptr(rgba(m.shallowColor)));
    // Depth writes are still on in this pass, so even see-through water hides transparent items
    // behind it.
    setBlend(m.transparent, false);
    const GpuMesh& gpu = gpuMesh(*item.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::drawParticles(const RenderQueue::Item& item, const Camera& camera) {
    const auto* renderer = static_cast<const ParticleRenderer*>(item.drawable);
    const ParticleSystem* ps = renderer->system();
    const Material& m = renderer->sharedMaterial() ? *renderer->sharedMaterial() : defaultParticleMaterial();
    m_instanceData.clear();
    // Nine floats per particle, the same number as the stride set up in the constructor.
    m_instanceData.reserve(ps->particles().size() * 9);
    for (const auto& particle : ps->particles()) {
        Color c = ps->colorOf(particle);
        m_instanceData.insert(m_instanceData.end(),
                              {particle.position.x, particle.position.y, particle.position.z, ps->sizeOf(particle), c.r,
                               c.g, c.b, c.a, glm::radians(particle.rotation)});
    }
    GlProgram& p = m_particles;
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    // The square is spanned by the camera's right and up axes, so each particle faces the picture
    // however the camera turns.
    glm::quat r = camera.transform().rotation();
    glUniform3fv(p.uniform("uCameraRight"), 1, glm::value_ptr(r * glm::vec3(1, 0, 0)));
    glUniform3fv(p.uniform("uCameraUp"), 1, glm::value_ptr(r * glm::vec3(0, 1, 0)));
    glUniform4fv(p.uniform("uColor"), 1, glm::value_ptr(rgba(m.color)));
    glUniform1i(p.uniform("uAdditive"), m.additive ? 1 : 0);
    bindTexture(m.resolveTexture(&world().assets()));
    setBlend(true, m.additive);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // Handing over the whole buffer anew lets the driver give fresh storage instead of waiting for
    // an earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)), m_instanceData.data(),
                 GL_STREAM_DRAW);
    // Four corners per particle; with no particles the count is 0 and nothing is drawn.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(ps->particles().size()));
}

void GlRenderer::drawShadows(const Camera& camera) {
    if (m_queue.shadows().empty()) return;
    static const std::shared_ptr<const Mesh> plane = Mesh::builtin("Plane");
    const GpuMesh& gpu = gpuMesh(*plane);
    m_shadow.use();
    setSceneUniforms(m_shadow, camera);
    glUniform4f(m_shadow.uniform("uUvTransform"), 1.0f, 1.0f, 0.0f, 0.0f);
    // The spots are moved and scaled but not rotated, so no turning of normals is needed.
    glUniformMatrix3fv(m_shadow.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    setBlend(true, false);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the spots towards the camera in depth. Together with the lift of
    // 0.005 units it keeps them from flickering against the surface they lie on.
    glPolygonOffset(-2.0f, -4.0f);
    glBindVertexArray(gpu.vao);
    for (const auto& s : m_queue.shadows()) {
        glm::mat4 model = glm::translate(glm::mat4(1.0f), s.position + glm::vec3(0.0f, 0.005f, 0.0f));
        // Scaled by the diameter: a radius of 0.55 gives 1.1 in x and z.
        model = glm::scale(model, glm::vec3(s.radius * 2.0f, 1.0f, s.radius * 2.0f));
        glUniformMatrix4fv(m_shadow.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniform1f(m_shadow.uniform("uOpacity"), s.opacity);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Offset, depth writes and blending go back to their usual state, as the transparent pass sets
    // just what it needs itself.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawScreenImages() {
    // A copy, so adding the overlay leaves the requested pictures untouched.
    std::vector<ScreenImage> images = screenImages();
    if (showFps() && m_fpsTexture) {
        ScreenImage fps;
        fps.texture = m_fpsTexture;
        float w = static_cast<float>(m_fpsTexture->width()), h = static_cast<float>(m_fpsTexture->height());
        // Bottom left: the top edge holds the game's own buttons.
        fps.rect = {8.0f, 8.0f, w, h};
        ScreenImage back;
        // Four pixels wider on the left and right, two on the top and bottom: a text of 200 × 20
        // at (8, 8) gets a back of 208 × 24 at (4, 6).
        back.rect = fps.rect + glm::vec4(-4.0f, -2.0f, 8.0f, 4.0f);
        back.color = Color::black().withAlpha(0.55f);
        // Pictures are drawn in list order with no depth test, so the back must come before the
        // text, and both come over the game's pictures.
        images.push_back(back);
        images.push_back(fps);
    }
    if (images.empty()) return;
    const glm::ivec2 size = pixelSize();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setBlend(true, false);
    m_screen.use();
    glUniform2f(m_screen.uniform("uScreenSize"), static_cast<float>(size.x), static_cast<float>(size.y));
    // Every picture's corners in one upload (rewriting one small buffer per picture would make a
    // software renderer wait for the previous draw each time), then one draw per picture.
    m_instanceData.clear();
    for (const ScreenImage& im : images) {
        // The rectangle is x, y, width, height in pixels: (8, 8, 100, 20) runs from (8, 8) to
        // (108, 28).
        const float x0 = im.rect.x, y0 = im.rect.y, x1 = im.rect.x + im.rect.z, y1 = im.rect.y + im.rect.w;
        // uv's v runs from the top of the picture, screen y from the bottom.
        m_instanceData.insert(m_instanceData.end(), {x0, y0, im.uv.x, im.uv.w, x1, y0, im.uv.z, im.uv.w, x0, y1,
                                                     im.uv.x, im.uv.y, x1, y1, im.uv.z, im.uv.y});
    }
    glBindVertexArray(m_screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_screenVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)), m_instanceData.data(),
                 GL_STREAM_DRAW);
    for (size_t i = 0; i < images.size(); ++i) {
        glUniform4fv(m_screen.uniform("uColor"), 1, glm::value_ptr(rgba(images[i].color)));
        bindTexture(images[i].texture);
        // Picture i owns four corners starting at i × 4, so the third one starts at 8. The colour
        // and texture differ per picture, which is why they are not one draw.
        glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::drawWorldLines(const Camera& camera) {
    // Made on the first frame that has lines, so a game without them pays nothing. A corner is
    // seven floats, three of position and four of colour.
    if (!m_linesVao) {
        glGenVertexArrays(1, &m_linesVao);
        glGenBuffers(1, &m_linesVbo);
        glBindVertexArray(m_linesVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_linesVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    m_instanceData.clear();
    for (const WorldLine& l : worldLines()) {
        // Two corners of seven floats per line, both with the line's colour, hence the factor 2 in
        // the draw's count.
        m_instanceData.insert(m_instanceData.end(),
                              {l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.color.a, l.to.x, l.to.y,
                               l.to.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    // Worked out anew, because m_viewProj holds the matrix of the last camera drawn, while these
    // lines belong to the first.
    const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    // Outlines show through what covers them: a collider under the road is still seen.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setBlend(true, false);
    m_lines.use();
    glUniformMatrix4fv(m_lines.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(m_linesVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_linesVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)), m_instanceData.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(worldLines().size() * 2));
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::updateFpsOverlay() {
    ++m_fpsFrames;
    // This adds the drawing time of the previous frame; the current one is not finished yet.
    m_fpsCpuMs += m_lastFrameMs;
    auto now = std::chrono::steady_clock::now();
    double elapsed = std::chrono::duration<double>(now - m_fpsSince).count();
    // The first text is made at once, later ones every half second at the earliest, so the numbers
    // stay readable and text is not rendered each frame.
    if (m_fpsTexture && elapsed < 0.5) return;
    if (!m_font) {
        // When the library is already running, it belongs to someone else and m_ownsTtf stays
        // false.
        if (!TTF_WasInit()) {
            if (TTF_Init() != 0) return;
            m_ownsTtf = true;
        }
        m_font = TTF_OpenFont(kOverlayFont, 18);
        if (!m_font) m_font = TTF_OpenFont(kOverlayFallbackFont, 18);
        if (!m_font) {
            Log::warning(std::string("frame-time overlay: no font: ") + TTF_GetError());
            // Switched off, or the search and the warning would come again every frame.
            setShowFps(false);
            return;
        }
    }
    // The average over the interval: 30 frames in 0.5 s give 16.7 ms and 60 fps.
    double frameMs = m_fpsFrames > 0 && elapsed > 0.0 ? elapsed * 1000.0 / m_fpsFrames : 0.0;
    double cpuMs = m_fpsFrames > 0 ? m_fpsCpuMs / m_fpsFrames : 0.0;
    char text[96];
    std::snprintf(text, sizeof text, "%.1f ms  %.0f fps  draw %.1f ms", frameMs, frameMs > 0 ? 1000.0 / frameMs : 0.0,
                  cpuMs);
    // The new interval starts before the text is made, so a failure below just keeps the old text
    // until the next one.
    m_fpsSince = now;
    m_fpsFrames = 0;
    m_fpsCpuMs = 0.0;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(m_font), text, SDL_Color{255, 255, 255, 255});
    if (!raw) return;
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the order
    // GL_RGBA reads bytes in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return;
    std::vector<std::uint8_t> px(static_cast<size_t>(s->w * s->h * 4));
    for (int y = 0; y < s->h; ++y) {
        // A surface's rows may be padded, so the source moves on by pitch and the target by width
        // × 4.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        std::copy(row, row + s->w * 4, px.begin() + y * s->w * 4);
    }
    // A new texture each time: bindTexture() uploads pixels once per serial, so changing those of
    // an uploaded one would not show.
    auto t = std::make_shared<Texture>(s->w, s->h, std::move(px), "fps");
    t->repeat = false;
    t->mipmaps = false;
    m_fpsTexture = t;
    SDL_FreeSurface(s);
}

void GlRenderer::saveScreenshot() {
    // The request is taken and cleared at the start, so a failed save is not tried again on the
    // next frame. The explicit clear is needed because a moved-from path may still hold something.
    std::filesystem::path file = std::move(m_screenshotFile);
    m_screenshotFile.clear();
    const glm::ivec2 size = pixelSize();
    std::vector<std::uint8_t> px(static_cast<size_t>(size.x * size.y * 4));
    // Rows are packed without padding, which the row arithmetic below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> flipped(px.size());
    const size_t rowBytes = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // For a picture of 960 rows, row 0 of the result is row 959 of what GL gave.
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(size.y - 1 - y) * rowBytes), rowBytes,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
    }
    // Blending leaves arbitrary alpha in the picture; set to 255, the saved image is opaque.
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    // The surface borrows the memory of `flipped`, which therefore has to live until the surface
    // is freed.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::error("screenshot " + file.string() + ": " + SDL_GetError());
        return;
    }
    // The error code just keeps a failure from throwing; a missing folder then shows up as a
    // failed save.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(s, file.string().c_str()) != 0) {
        Log::error("screenshot " + file.string() + " not saved: " + IMG_GetError());
    } else {
        ++m_screenshotsSaved;
        Log::info("screenshot saved to " + file.string());
    }
    SDL_FreeSurface(s);
}

void GlRenderer::bindTexture(const std::shared_ptr<const Texture>& texture) {
    static const std::shared_ptr<const Texture> white = Texture::builtin("White");
    // Null is replaced by the white texture, so a texture is bound for each draw and no earlier
    // one lingers.
    const std::shared_ptr<const Texture>& t = texture ? texture : white;
    auto it = m_textures.find(t->serial());
    if (it == m_textures.end()) {
        GpuTexture g;
        // The cache holds the texture alive as long as its upload exists.
        g.keep = t;
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (t->mipmaps) {
            // The limit must be set before the levels are made, as generation stops at the highest
            // allowed level.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->maxMipLevel);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            // GL's default filter expects mipmaps; without this line a texture that has none would
            // be incomplete and not show its picture.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        it = m_textures.emplace(t->serial(), std::move(g)).first;
    } else {
        glBindTexture(GL_TEXTURE_2D, it->second.id);
    }
    // Marks the entry as used in this frame, which keeps purgeUnused() from freeing it.
    it->second.lastUsed = m_frame;
}

// Uploads a mesh the first time it is drawn and returns the cached buffers after that. An upload
// ends with no vertex array bound, so callers must bind theirs after this call. The reference is
// for the draw at hand, since purgeUnused() may erase the entry later.
const GlRenderer::GpuMesh& GlRenderer::gpuMesh(const Mesh& mesh) {
    auto it = m_meshes.find(mesh.serial());
    if (it == m_meshes.end()) {
        const MeshData& d = mesh.data();
        std::vector<float> interleaved;
        interleaved.reserve(d.positions.size() * 8);
        for (size_t i = 0; i < d.positions.size(); ++i) {
            // Normals and uvs are read at the index of the position, so the three arrays need the
            // same length.
            interleaved.insert(interleaved.end(), {d.positions[i].x, d.positions[i].y, d.positions[i].z, d.normals[i].x,
                                                   d.normals[i].y, d.normals[i].z, d.uvs[i].x, d.uvs[i].y});
        }
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        // 32 bytes per corner: position at byte 0, normal at 12, uv at 24.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glGenBuffers(1, &g.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<int>(d.indices.size());
        // Unbound so that a later index buffer binding does not end up in this mesh's vertex
        // array.
        glBindVertexArray(0);
        it = m_meshes.emplace(mesh.serial(), g).first;
    }
    it->second.lastUsed = m_frame;
    return it->second;
}

void GlRenderer::purgeUnused() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // An entry last drawn in frame 100 survives the look at frame 360, 260 frames on, and is
        // freed at frame 420, 320 frames on. If it is drawn again it is simply uploaded anew.
        if (m_frame - it->second.lastUsed > kPurgeAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsed > kPurgeAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            // This also lets go of the texture held in the entry, whose pixels are freed if
            // nothing else uses them.
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
