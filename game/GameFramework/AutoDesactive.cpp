#include "game/GameFramework/AutoDesactive.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void AutoDesactive::Init() { startRoutine(DestorySelf()); }

void AutoDesactive::Desactive() { gameObject().setActive(false); }

void AutoDesactive::OnAnimationPlayFinished(int /*animId*/) { AnimationPlayFinished(); }

void AutoDesactive::OnAnimationPlayFinished2(const std::string& /*animId*/) { AnimationPlayFinished(); }

void AutoDesactive::onEnable() { Init(); }

void AutoDesactive::onDisable() {
    if (DismissWhenInvisible) world().destroy(&gameObject());
}

engine::Routine AutoDesactive::DestorySelf() {
    if (IgnoreTimeScale) {
        co_await engine::waitRealSeconds(Delay);
    } else {
        co_await engine::waitSeconds(Delay);
    }
    world().destroy(&gameObject());
}

void AutoDesactive::AnimationPlayFinished() {
    if (DismissByAnimEvent) world().destroy(&gameObject());
}
