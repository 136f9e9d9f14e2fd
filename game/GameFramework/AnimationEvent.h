#pragma once
// Turns the events placed on animation clips into configurable callbacks: an event calls one of
// the three operations, which call every callback of its list.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/GameFramework/CallbackList.h"

class AnimationEvent : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Callbacks without arguments; the template lists them as operations to call.
    engine::UiEvent onAnimFinished;
    /// Callbacks taking an integer, added by code.
    MsgId onAnimFinishedMsgid;
    /// Callbacks taking a text, added by code.
    Msg onAnimFinishedMsg;

    /// Calls every callback of onAnimFinished (an animation event's operation "OnAnimFinished").
    void OnAnimFinished();
    /// Calls every callback of onAnimFinishedMsgid with msgid.
    void OnAnimFinishedMsgid(int msgid);
    /// Calls every callback of onAnimFinishedMsg with msg.
    void OnAnimFinishedMsg(const std::string& msg);
};
