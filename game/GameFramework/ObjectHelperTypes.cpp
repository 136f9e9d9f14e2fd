#include "game/GameFramework/ObjectHelperTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/GameFramework/AnimationEvent.h"
#include "game/GameFramework/AutoDesactive.h"

void registerObjectHelperTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.component<AnimationEvent>("AnimationEvent")
        .field("onAnimFinished", &AnimationEvent::onAnimFinished)
        .operation("OnAnimFinished", &AnimationEvent::OnAnimFinished);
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
