#include "engine/render/SpriteRenderer.h"

namespace engine {

std::shared_ptr<Material> SpriteRenderer::defaultMaterial() const {
    auto m = std::make_shared<Material>();
    m->lit = false;
    m->transparent = true;
    return m;
}

}  // namespace engine
