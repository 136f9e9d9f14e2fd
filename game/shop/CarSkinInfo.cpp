/*
 * Turns the names in a skin record into an icon and a template, and reads the record from its JSON
 * form. Both lookups use the current world's assets and allow for there being no world.
 */
#include "game/shop/CarSkinInfo.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

std::shared_ptr<const engine::Texture> CarSkinInfo::GetIconprite() const {
    engine::World* world = engine::World::currentOrNull();
    return engine::Texture::find(IconPath(), world ? &world->assets() : nullptr);
}

engine::TemplateRef CarSkinInfo::GetTemplate() const {
    engine::World* world = engine::World::currentOrNull();
    // The empty name is tested on its own because the path would then be just the folder. Without
    // a world the template cannot be checked, so that also gives an empty reference.
    if (TemplateName.empty() || !world || !world->assets().exists(TemplatePath())) {
        engine::Log::error("skin " + std::to_string(SkinId) + ": no template " + TemplatePath());
        return {};
    }
    return {TemplatePath()};
}

void readField(const engine::FieldReader& r, CarSkinInfo& out) {
    // Resetting first means nothing that `out` held before survives, even when the record is
    // rejected below.
    out = CarSkinInfo{};
    if (!r.isObject()) {
        r.error("expected a skin record {\"SkinId\", \"TemplateName\", \"Path\", \"Icon\", \"Invaild\", \"IsUnlock\"}");
        return;
    }
    if (r.has("SkinId")) engine::readField(r.member("SkinId"), out.SkinId);
    if (r.has("TemplateName")) engine::readField(r.member("TemplateName"), out.TemplateName);
    if (r.has("Path")) engine::readField(r.member("Path"), out.Path);
    if (r.has("Icon")) engine::readField(r.member("Icon"), out.Icon);
    if (r.has("Invaild")) engine::readField(r.member("Invaild"), out.Invaild);
    if (r.has("IsUnlock")) engine::readField(r.member("IsUnlock"), out.IsUnlock);
}
