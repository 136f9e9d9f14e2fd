/*
 * Passes each animation callback on to its own list, with its argument if it has one.
 */
#include "game/GameFramework/AnimationEvent.h"

#include "engine/core/TypeRegistry.h"

void AnimationEvent::OnAnimFinished() { onAnimFinished.invoke(); }

void AnimationEvent::OnAnimFinishedMsgid(int msgid) { onAnimFinishedMsgid.Invoke(msgid); }

void AnimationEvent::OnAnimFinishedMsg(const std::string& msg) { onAnimFinishedMsg.Invoke(msg); }

// Only the list and operation without arguments are bound by name here.
void AnimationEvent::Bind(engine::TypeRegistry& registry) {
    registry.component<AnimationEvent>("AnimationEvent")
        .field("onAnimFinished", &AnimationEvent::onAnimFinished)
        .operation("OnAnimFinished", &AnimationEvent::OnAnimFinished);
}
