/*
 * Turns template JSON into materials and picks the shader and picture for one. read() either hands
 * back a referenced asset or builds a new material by passing each JSON key to the registered
 * field setters. Those setters come from registerMaterialType(), so it has to run before inline
 * materials are read.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

ShaderKind Material::shaderKind() const {
    if (shader == "Sky") return ShaderKind::Sky;
    if (shader == "Water") return ShaderKind::Water;
    // Any other text, even "sky" in lower case, falls through to Standard without an error.
    return ShaderKind::Standard;
}

std::shared_ptr<const Texture> Material::resolveTexture(AssetDatabase* assets) const {
    if (texture.empty()) return nullptr;
    // The name alone decides: assigning another `texture` causes a new lookup on the next call,
    // while passing different `assets` does not.
    if (m_resolvedName != texture) {
        // Looked up once per name: a missing picture logs once, not every frame.
        m_resolvedName = texture;
        m_texture = Texture::find(texture, assets);
    }
    return m_texture;
}

std::shared_ptr<Material> Material::read(const FieldReader& r) {
    if (r.isNull()) return nullptr;
    // An object with an "asset" key counts as a reference, so other keys beside it are not applied
    // here.
    if (r.isString() || r.has("asset")) {
        auto asset = r.asset();
        auto m = std::dynamic_pointer_cast<Material>(asset);
        // Only an asset of another type is reported here; a null one just yields nullptr.
        if (asset && !m) r.error("the referenced asset is not a Material");
        return m;
    }
    if (!r.isObject()) {
        r.error("expected a material: {\"asset\": \"Material/…\"} or its fields");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::instance().find("Material");
    auto m = std::make_shared<Material>();
    // Without the registered type there are no setters to call, so the material keeps its
    // defaults.
    if (!type) return m;
    for (const auto& [key, value] : r.json().items()) {
        FieldReader field = r.member(key);
        if (!TypeRegistry::instance().setField(*type, static_cast<DataAsset*>(m.get()), key, field)) {
            r.error("Material has no field " + key);
        }
    }
    return m;
}

void registerMaterialType() {
    TypeRegistry::instance()
        .asset<Material>("Material")
        .field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("texture", &Material::texture)
        .field("tiling", &Material::tiling)
        .field("offset", &Material::offset)
        .field("lit", &Material::lit)
        .field("transparent", &Material::transparent)
        .field("additive", &Material::additive)
        .field("glossiness", &Material::glossiness)
        .field("specular", &Material::specular)
        .field("rim", &Material::rim)
        .field("skyTop", &Material::skyTop)
        .field("skyHorizon", &Material::skyHorizon)
        .field("skyBottom", &Material::skyBottom)
        .field("horizonHeight", &Material::horizonHeight)
        .field("shallowColor", &Material::shallowColor)
        .field("waveHeight", &Material::waveHeight)
        .field("waveLength", &Material::waveLength)
        .field("waveSpeed", &Material::waveSpeed);
}

}  // namespace engine
