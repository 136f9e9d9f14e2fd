#pragma once
// How a surface looks: a data asset {"type": "Material", "fields": {...}} under assets/Material/,
// or written inline where a renderer names its material. Renderers share a material until code
// asks a renderer for its own copy (Drawable::material()).
//
//   shader "Standard"  colour × picture, lit (directional light, ambient, glossy highlight) or
//                      unlit, opaque or transparent (alpha-blended or additive)
//          "Sky"       a vertical gradient over the whole background (the scene's sky)
//          "Water"     moving waves between a deep and a shallow colour, with highlights

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldReader.h"

namespace engine {

class AssetDatabase;
class Texture;

enum class ShaderKind { Standard, Sky, Water };

class Material : public DataAsset {
public:
    // Every shader
    std::string shader = "Standard";
    /// Main colour; multiplies the picture. Its alpha is the opacity of transparent materials.
    Color color = Color::white();

    // Standard
    /// A built-in texture name or a picture's asset path ("Texture/Road"); empty: plain colour.
    std::string texture;
    glm::vec2 tiling{1.0f, 1.0f};  // texture repeats across the mesh
    glm::vec2 offset{0.0f, 0.0f};  // texture shift, in texture widths
    bool lit = true;
    bool transparent = false;
    bool additive = false;    // transparent light that adds up (sparks, glows)
    float glossiness = 0.3f;  // 0 a broad dull highlight … 1 a small sharp one
    float specular = 0.3f;    // strength of the highlight, 0 none
    float rim = 0.0f;         // brightening at grazing angles, 0 none

    // Sky
    Color skyTop = Color::hex(0x3a8dde);
    Color skyHorizon = Color::hex(0xbfe6ff);
    Color skyBottom = Color::hex(0x8fc6ea);
    float horizonHeight = 0.15f;  // how high above the horizon the gradient turns into skyTop (0..1)

    // Water (color is the deep water)
    Color shallowColor = Color::hex(0x5fd3e8);
    float waveHeight = 0.08f;  // world units
    float waveLength = 3.0f;   // world units between crests
    float waveSpeed = 1.0f;    // world units per second

    ShaderKind shaderKind() const;
    /// The material's picture, looked up once (built-in or under `assets`); nullptr for none.
    std::shared_ptr<const Texture> resolveTexture(AssetDatabase* assets) const;

    /// A material read from a template field: {"asset": "Material/Road"} (shared), or the fields
    /// written inline ({"color": "#ff0000", "lit": false}), which make a new material.
    static std::shared_ptr<Material> read(const FieldReader& reader);

private:
    mutable std::string m_resolvedName;
    mutable std::shared_ptr<const Texture> m_texture;
};

/// Registers the "Material" data-asset type and its fields.
void registerMaterialType();

}  // namespace engine
