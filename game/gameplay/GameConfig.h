#pragma once
// The gameplay tuning asset: forces, durations and curves of the ball, the goal run and the
// cameras, the number-ball templates by value, and the theme tables (sky, fog, water) that change
// the look of the scene every five levels. A data asset {"type": "GameConfig", "fields": {...}}
// (assets/Config/GameConfig.json); the values below are what a new asset holds.
// Units: world units (u), seconds (s), degrees (°).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldReader.h"
#include "engine/tween/Curve.h"

namespace engine {
class AssetDatabase;
class Material;
class MeshRenderer;
}  // namespace engine

class GameConfig : public engine::DataAsset {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Cameras and sea
    float ShakeForce = 3.0f;            // strength of a camera impulse
    float SeaRootOffsetZ = -1.0f;       // u: the sea's z offset from the run camera's target
    engine::Curve CameraPointerCurve;   // ball |x| (u) → run camera target |x| (u)
    float FallDeadCameraMinY = -3.0f;   // u: lowest y of the water-fall camera's target; a sunk ball floats here
    float FallDeadCameraY = 2.0f;       // u: at or below this height the water-fall camera takes over
    float FallDeadBuoyancyDura = 0.3f;  // s: the float-up movement in the water
    engine::Curve FallDeadBuoyancyCurve;

    // The ball growing and shrinking
    float BallScaleDura = 0.3f;  // s: grow tween on a merge
    engine::Curve BallMergeScaleCurve;
    float BallSplitDura = 0.3f;  // s: shrink tween on a split
    engine::Curve BallSplitScaleCurve;
    glm::vec3 BallSplitForce{0.0f};      // impulse on the number ball a split throws off
    glm::vec3 BallTorqueForce{0.0f};     // impulse torque on thrown-off and newly merged number balls
    glm::vec3 BallItemMergeForce{0.0f};  // impulse on a number ball born of two number balls

    // The goal run
    engine::Curve GoalMoveZCurve;      // ease of the along-road part of each hop
    engine::Curve GoalMoveYCurve;      // ease of the vertical part, numbers below 2048
    engine::Curve GoalMoveYFastCurve;  // ease of the vertical part, 2048
    float GoalSpeed = 90.0f;           // u/s: hops for numbers below 2048
    float GoalSpeedFast = 180.0f;      // u/s: hops for 2048
    float GoalRoateSpeed = 360.0f;     // °/s: roll of the ball while it hops
    float GoalFxDelay = 0.3f;          // s: from reaching the hole to the goal effect
    float GoalFxOffsetY = 0.0f;        // u: height of the goal effect above the hole's drop point
    float HoleForceDown = 20.0f;       // constant downward force once the ball is in its hole
    float HoleStartSpeedY = 5.0f;      // u/s: downward speed given on the drop into the hole

    /// Number-ball templates by value: position k holds the ball of value 2^(k+1).
    std::vector<engine::TemplateRef> BallTemplates;

    // Effects, spawned from the object pool (an empty reference shows nothing)
    engine::TemplateRef MergeFx;   // at the ball when it absorbs a number ball
    engine::TemplateRef SplitFx;   // at the ball when a trap halves it
    engine::TemplateRef GoalFx;    // above the hole the ball dropped into
    engine::TemplateRef WinFx;     // over the ball when the level is won
    engine::TemplateRef SplashFx;  // where a falling ball meets the water

    // Steering
    float RoadMaxX = 8.0f;              // u: half width of the road
    float BallDragRotate = 10.0f;       // °/u: sideways tilt of the ball's pivot per unit of steering
    float BallMergeAttractDura = 0.2f;  // s: two merging number balls move together

    // Themes, parallel tables indexed by theme index (0, 1, 2 are used)
    std::vector<std::shared_ptr<engine::Material>> SkyBoxes;   // shader "Sky"
    std::vector<engine::Color> FogColors;                      // at least as long as SkyBoxes
    std::vector<std::shared_ptr<engine::Material>> WaterMats;  // shader "Water"; at least as long as SkyBoxes

    // Number-ball templates
    /// The template at position idx (0 → the 2, 10 → the 2048), or nothing past the list's end.
    /// Callers pass idx ≥ 0.
    std::optional<engine::TemplateRef> GetBallTemplateByIndex(int idx) const;
    /// The first template in list order whose value (its number ball's `_index`) is num; the
    /// first template when none carries it. An empty list gives an empty reference (logged).
    engine::TemplateRef GetBallTemplateByNum(int num) const;
    /// The value of the template at position idx, read from the template (−1 when unreadable).
    int BallTemplateValue(int idx) const;
    /// Sets the templates and reads each one's value from its file (through `assets`; without it
    /// the values stay unknown). The asset loader calls this for the "BallTemplates" field.
    void SetBallTemplates(std::vector<engine::TemplateRef> templates, engine::AssetDatabase* assets);

    // Themes
    /// Applies theme idx (clamped to the tables) to the running world: its fog colour and sky on
    /// the scene's render settings and, when `water` is given, the water material as the
    /// renderer's shared material. Traced as {"kind":"theme","index":k} with the clamped index.
    void ApplyTheme(int idx, engine::MeshRenderer* water) const;
    /// Number of themes (the length of SkyBoxes).
    int ThemeCount() const { return static_cast<int>(SkyBoxes.size()); }

protected:
    /// Warns when the theme tables are shorter than SkyBoxes.
    void onLoaded() override;

private:
    std::vector<int> m_ballTemplateValues;  // `_index` of each template in BallTemplates
};
