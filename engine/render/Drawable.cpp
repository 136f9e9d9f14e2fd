/*
 * Keeps one material pointer and a flag that says whether this renderer may change what it points
 * to.
 */
#include "engine/render/Drawable.h"

namespace engine {

void Drawable::setSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    m_ownsMaterial = false;
}

Material& Drawable::material() {
    if (!m_ownsMaterial) {
        m_material = m_material ? std::make_shared<Material>(*m_material) : defaultMaterial();
        m_ownsMaterial = true;
    }
    return *m_material;
}

void Drawable::setMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    // Null counts as not owned, so the next material() call creates the default.
    m_ownsMaterial = m_material != nullptr;
}

std::shared_ptr<Material> Drawable::defaultMaterial() const { return std::make_shared<Material>(); }

}  // namespace engine
