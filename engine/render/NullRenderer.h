#pragma once
// The renderer of headless runs: draws nothing, but keeps the cameras at the configured screen
// size so that projections and finger movement behave as in a window of that size.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    /// `pixelSize` is the simulated screen (540 × 960 unless the command line says otherwise).
    NullRenderer(World& world, glm::ivec2 pixelSize = {540, 960}) : Renderer(world), m_size(pixelSize) {}

    glm::ivec2 pixelSize() const override { return m_size; }
    bool drawsPictures() const override { return false; }
    void requestScreenshot(const std::filesystem::path& file) override;

private:
    glm::ivec2 m_size;
};

}  // namespace engine
