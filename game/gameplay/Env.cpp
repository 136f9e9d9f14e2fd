/*
 * Copies FogColor to the render settings of the component's world, and only when the Apply
 * operation is called; without settings it changes nothing and logs a warning with the object's
 * path.
 */
#include "game/gameplay/Env.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

void Env::Apply() {
    engine::RenderSettings* settings = engine::RenderSettings::find(world());
    if (!settings) {
        engine::Log::warning("Env on " + gameObject().path() + ": the scene has no render settings");
        return;
    }
    settings->fogColor = FogColor;
}

void Env::Bind(engine::TypeRegistry& registry) {
    registry.component<Env>("Env").field("FogColor", &Env::FogColor).operation("Apply", &Env::Apply);
}
