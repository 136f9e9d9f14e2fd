/*
 * Ends the life of the component's scene object by three routes: a countdown routine started on
 * each enable, an animation signal and the disable callback. The last two act only when their
 * switch is set, while the countdown has no switch of its own. Desactive merely turns the object
 * off.
 */
#include "game/GameFramework/AutoDesactive.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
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
    // IgnoreTimeScale is read once, before the wait, so changing it later does not move a running
    // countdown to the other clock.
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

void AutoDesactive::Bind(engine::TypeRegistry& registry) {
    registry.component<AutoDesactive>("AutoDesactive")
        .field("Delay", &AutoDesactive::Delay)
        .field("IgnoreTimeScale", &AutoDesactive::IgnoreTimeScale)
        .field("DismissByAnimEvent", &AutoDesactive::DismissByAnimEvent)
        .field("DismissWhenInvisible", &AutoDesactive::DismissWhenInvisible)
        .operation("Init", &AutoDesactive::Init)
        .operation("Desactive", &AutoDesactive::Desactive)
        .operation("OnAnimationPlayFinished", &AutoDesactive::AnimationPlayFinished)
        .operation("OnAnimationPlayFinished2", &AutoDesactive::AnimationPlayFinished);
}
