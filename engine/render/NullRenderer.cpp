/*
 * Answers a screenshot request with a warning in the log and writes no file.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

void NullRenderer::requestScreenshot(const std::filesystem::path& file) {
    Log::warning("screenshot " + file.string() + " not taken: a headless run draws no pictures");
}

}  // namespace engine
