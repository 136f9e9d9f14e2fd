#include "game/GameFramework/AnimationEvent.h"

void AnimationEvent::OnAnimFinished() { onAnimFinished.invoke(); }

void AnimationEvent::OnAnimFinishedMsgid(int msgid) { onAnimFinishedMsgid.Invoke(msgid); }

void AnimationEvent::OnAnimFinishedMsg(const std::string& msg) { onAnimFinishedMsg.Invoke(msg); }
