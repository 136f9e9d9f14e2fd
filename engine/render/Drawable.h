#pragma once
// Base of the components that draw something with a material: mesh, sprite and particle
// renderers. A renderer starts with a shared material (from its template); material() gives it a
// copy of its own on first use, so that changing one renderer's colour leaves the others alone.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Drawable : public Component {
public:
    /// The material as assigned (possibly shared with other renderers); may be null.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    /// Assigns a shared material; a copy made earlier by material() is dropped.
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: copied from the shared one (or a default) on first use.
    Material& material();
    /// Gives this renderer a material of its own (what material() would return from now on).
    void setMaterial(std::shared_ptr<Material> material);
    /// Whether material() has made or been given this renderer's own copy.
    bool hasOwnMaterial() const { return m_ownsMaterial; }

    /// Drawn before (lower) or after (higher) other transparent renderers at the same depth.
    int sortingOrder = 0;

protected:
    /// The material used when none is assigned.
    virtual std::shared_ptr<Material> defaultMaterial() const;

private:
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
};

}  // namespace engine
