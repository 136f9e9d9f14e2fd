/*
 * Answers look-ups in the tuning asset and puts its themes on the scene. While the asset loads,
 * the "BallTemplates" field goes through SetBallTemplates, which opens the template files and
 * stores their values in a list parallel to the templates; the look-ups by number then need no
 * file access. ApplyTheme reads the sky, fog and water tables at one shared index, and onLoaded
 * warns when those tables do not match in length.
 */
#include "game/gameplay/GameConfig.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

// A number ball's value as its template file states it: the `_index` of the root object's
// "Numbes" component, or of an override of it when the root is itself built from a template.
int templateValue(std::string_view path, engine::AssetDatabase& assets, int depth = 0) {
    // The nearest statement of the value wins: first an override on the root, then the root's own
    // component, then the template it is built from. A root with template B and an override
    // `_index` of 8 gives 8 without B being opened. Whatever cannot be read ends in −1.
    auto doc = assets.loadJson(path);
    if (!doc || !doc->contains("objects") || !(*doc)["objects"].is_array() || (*doc)["objects"].empty()) return -1;
    const nlohmann::json& root = (*doc)["objects"][0];
    auto number = [](const nlohmann::json& fields) -> std::optional<int> {
        if (!fields.is_object()) return std::nullopt;
        auto it = fields.find("_index");
        // Only a whole number in int's range is an index (the cast of anything else is undefined).
        if (it == fields.end() || !it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN ||
            it->get<std::int64_t>() > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<int>(it->get<std::int64_t>());
    };
    if (auto o = root.find("overrides"); o != root.end() && o->is_object() && o->contains("Numbes")) {
        if (auto v = number((*o)["Numbes"])) return *v;
    }
    if (auto cs = root.find("components"); cs != root.end() && cs->is_array()) {
        for (const nlohmann::json& c : *cs) {
            if (c.is_object() && c.value("type", "") == "Numbes" && c.contains("fields")) {
                if (auto v = number(c["fields"])) return *v;
            }
        }
    }
    // The depth limit ends a chain of templates that refers back to itself; at most nine files are
    // opened, at depths 0 to 8.
    if (auto t = root.find("template"); t != root.end() && t->is_string() && depth < 8) {
        return templateValue(t->get<std::string>(), assets, depth + 1);
    }
    return -1;
}

}  // namespace

std::optional<engine::TemplateRef> GameConfig::GetBallTemplateByIndex(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(BallTemplates.size())) return std::nullopt;
    return BallTemplates[static_cast<size_t>(idx)];
}

engine::TemplateRef GameConfig::GetBallTemplateByNum(int num) const {
    if (BallTemplates.empty()) {
        engine::Log::error("GameConfig " + assetPath() + ": no ball templates, none for " + std::to_string(num));
        return {};
    }
    // The values list is checked for length because BallTemplates is public and can be changed
    // without it. When the values were not read they are all −1, so a search for a real number
    // falls through to the first template.
    for (size_t i = 0; i < BallTemplates.size(); ++i) {
        if (i < m_ballTemplateValues.size() && m_ballTemplateValues[i] == num) return BallTemplates[i];
    }
    return BallTemplates.front();
}

int GameConfig::BallTemplateValue(int idx) const {
    // −1 stands both for a position outside the list and for a template whose value could not be
    // read.
    if (idx < 0 || idx >= static_cast<int>(m_ballTemplateValues.size())) return -1;
    return m_ballTemplateValues[static_cast<size_t>(idx)];
}

void GameConfig::SetBallTemplates(std::vector<engine::TemplateRef> templates, engine::AssetDatabase* assets) {
    BallTemplates = std::move(templates);
    // Sized before the early return, so the two lists stay parallel even when there is no asset
    // database to read from.
    m_ballTemplateValues.assign(BallTemplates.size(), -1);
    if (!assets) return;
    for (size_t i = 0; i < BallTemplates.size(); ++i) {
        m_ballTemplateValues[i] = templateValue(BallTemplates[i].path, *assets);
        // The entry stays in the list after the warning, since removing it would shift the
        // positions that GetBallTemplateByIndex relies on.
        if (m_ballTemplateValues[i] < 0) {
            engine::Log::warning("GameConfig: ball template " + BallTemplates[i].path +
                                 " is missing or has no Numbes _index");
        }
    }
}

void GameConfig::ApplyTheme(int idx, engine::MeshRenderer* water) const {
    // The clamp below needs at least one theme: with none its upper bound would be −1, under the
    // lower bound, which std::clamp does not allow.
    if (SkyBoxes.empty()) {
        engine::Log::warning("GameConfig " + assetPath() + ": no themes, theme " + std::to_string(idx) +
                             " not applied");
        return;
    }
    // With three sky boxes, index 7 becomes 2 and index −1 becomes 0.
    idx = std::clamp(idx, 0, ThemeCount() - 1);
    const auto at = static_cast<size_t>(idx);
    engine::Trace::write(engine::TraceRecord("theme").add("index", idx));
    engine::World* world = engine::World::currentOrNull();
    engine::RenderSettings* settings = world ? engine::RenderSettings::find(*world) : nullptr;
    if (!settings) {
        engine::Log::warning("theme " + std::to_string(idx) + ": the scene has no render settings for its fog and sky");
    } else {
        // A fog table that is too short leaves the previous fog colour in place. The sky needs no
        // such test, because the index was clamped to the length of SkyBoxes.
        if (at < FogColors.size()) settings->fogColor = FogColors[at];
        settings->sky = SkyBoxes[at];
    }
    // Kept outside the settings branch, so the water changes even in a scene without render
    // settings.
    if (water && at < WaterMats.size()) water->setSharedMaterial(WaterMats[at]);
}

void GameConfig::onLoaded() {
    // A warning is enough here, as ApplyTheme tests the length of the fog and water tables itself
    // before reading them.
    if (FogColors.size() < SkyBoxes.size() || WaterMats.size() < SkyBoxes.size()) {
        engine::Log::warning("GameConfig " + assetPath() + ": " + std::to_string(SkyBoxes.size()) + " sky boxes but " +
                             std::to_string(FogColors.size()) + " fog colours and " + std::to_string(WaterMats.size()) +
                             " water materials");
    }
}

namespace {

// A list of materials: each entry {"asset": "Material/Sky_1"} or written inline.
void readMaterials(const engine::FieldReader& r, std::vector<std::shared_ptr<engine::Material>>& out) {
    // Emptied first so that the loaded list replaces the old one rather than adding to it; a null
    // field therefore means an empty list.
    out.clear();
    if (r.isNull()) return;
    if (!r.isArray()) {
        r.error("expected an array of materials");
        return;
    }
    for (size_t i = 0; i < r.size(); ++i)
        out.push_back(engine::Material::read(r.at(i)));
}

}  // namespace

void GameConfig::Bind(engine::TypeRegistry& registry) {
    registry.asset<GameConfig>("GameConfig")
        .field("ShakeForce", &GameConfig::ShakeForce)
        .field("SeaRootOffsetZ", &GameConfig::SeaRootOffsetZ)
        .field("CameraPointerCurve", &GameConfig::CameraPointerCurve)
        .field("FallDeadCameraMinY", &GameConfig::FallDeadCameraMinY)
        .field("FallDeadCameraY", &GameConfig::FallDeadCameraY)
        .field("FallDeadBuoyancyDura", &GameConfig::FallDeadBuoyancyDura)
        .field("FallDeadBuoyancyCurve", &GameConfig::FallDeadBuoyancyCurve)
        .field("BallScaleDura", &GameConfig::BallScaleDura)
        .field("BallMergeScaleCurve", &GameConfig::BallMergeScaleCurve)
        .field("BallSplitDura", &GameConfig::BallSplitDura)
        .field("BallSplitScaleCurve", &GameConfig::BallSplitScaleCurve)
        .field("BallSplitForce", &GameConfig::BallSplitForce)
        .field("BallTorqueForce", &GameConfig::BallTorqueForce)
        .field("BallItemMergeForce", &GameConfig::BallItemMergeForce)
        .field("GoalMoveZCurve", &GameConfig::GoalMoveZCurve)
        .field("GoalMoveYCurve", &GameConfig::GoalMoveYCurve)
        .field("GoalMoveYFastCurve", &GameConfig::GoalMoveYFastCurve)
        .field("GoalSpeed", &GameConfig::GoalSpeed)
        .field("GoalSpeedFast", &GameConfig::GoalSpeedFast)
        .field("GoalRoateSpeed", &GameConfig::GoalRoateSpeed)
        .field("GoalFxDelay", &GameConfig::GoalFxDelay)
        .field("GoalFxOffsetY", &GameConfig::GoalFxOffsetY)
        .field("HoleForceDown", &GameConfig::HoleForceDown)
        .field("HoleStartSpeedY", &GameConfig::HoleStartSpeedY)
        .field("MergeFx", &GameConfig::MergeFx)
        .field("SplitFx", &GameConfig::SplitFx)
        .field("GoalFx", &GameConfig::GoalFx)
        .field("WinFx", &GameConfig::WinFx)
        .field("SplashFx", &GameConfig::SplashFx)
        .field("BallTemplates",
               [](GameConfig& c, const engine::FieldReader& r) {
                   // Read into a local list and handed to SetBallTemplates, because binding the
                   // member directly would leave the parallel values unfilled. With no world
                   // running there is no asset database, and the values stay at −1.
                   std::vector<engine::TemplateRef> templates;
                   engine::readField(r, templates);
                   engine::World* world = engine::World::currentOrNull();
                   c.SetBallTemplates(std::move(templates), world ? &world->assets() : nullptr);
               })
        .field("RoadMaxX", &GameConfig::RoadMaxX)
        .field("BallDragRotate", &GameConfig::BallDragRotate)
        .field("BallMergeAttractDura", &GameConfig::BallMergeAttractDura)
        .field("SkyBoxes", [](GameConfig& c, const engine::FieldReader& r) { readMaterials(r, c.SkyBoxes); })
        .field("FogColors", &GameConfig::FogColors)
        .field("WaterMats", [](GameConfig& c, const engine::FieldReader& r) { readMaterials(r, c.WaterMats); });
}
