/*
 * Lists TestEvent under its event name and logs a line when run.
 */
#include "game/GameFramework/TestEvent.h"

#include "engine/core/Log.h"

void TestEvent::Marks(GEventClasses& classes) { classes.Mark<TestEvent>("TestEvent", {"EventName.Test"}); }

void TestEvent::Run() { engine::Log::info("test"); }
