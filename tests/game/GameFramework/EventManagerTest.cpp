// The event bus: the framework's own event, listeners added and removed, a second manager, and
// receivers that fail while the others still run.

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/GameFramework/AEvent.h"
#include "game/GameFramework/EventManager.h"
#include "game/GameFramework/EventName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::LogCapture;

namespace {

// A listener with a method of each form, one of them under two names, one that fails.
class Listener {
public:
    // One entry per call, in call order, so comparing the whole vector checks which methods ran,
    // how often and in what sequence.
    std::vector<std::string> calls;

    // Called with the registering object as m. Each Method call pairs a member function with the
    // event names it answers to, so a method not named here is never hooked up.
    static void EventMethods(auto& m) {
        m.Method(&Listener::OnCoin, {EventName::CoinChanged, EventName::GoldChanged});
        m.Method(&Listener::OnScore, {EventName::CurrentScoreChanged});
        m.Method(&Listener::OnFail, {EventName::GameOver});
        m.Method(&Listener::OnTwo, {EventName::HitBound});  // two parameters: not a listener
    }
    void OnCoin() { calls.push_back("coin"); }
    // The int is unpacked from the std::any given to Send: std::any(42) is recorded as "score 42",
    // and an empty std::any arrives as 0.
    void OnScore(int score) { calls.push_back("score " + std::to_string(score)); }
    // The exception text is what the failure table looks for in the log, so the two strings must
    // stay the same.
    void OnFail() { throw std::runtime_error("the listener broke"); }
    void OnTwo(int, int) { calls.push_back("two"); }
};

// Inherits its base's marked methods and adds one.
class DerivedListener : public Listener {
public:
    // This hides the base's static function of the same name, so the base's must be called
    // explicitly. Without that call a DerivedListener would answer only to PauseGame.
    static void EventMethods(auto& m) {
        Listener::EventMethods(m);
        m.Method(&DerivedListener::OnPause, {EventName::PauseGame});
    }
    void OnPause() { calls.push_back("pause"); }
};

// A component listener: gone with its object.
class ComponentListener : public engine::Component {
public:
    int calls = 0;
    static void EventMethods(auto& m) { m.Method(&ComponentListener::OnCoin, {EventName::CoinChanged}); }
    void OnCoin() { ++calls; }
};

class IntEvent : public AEvent<int> {
public:
    std::vector<int> seen;

protected:
    void Run(int a) override { seen.push_back(a); }
};

// Marked, but no event.
class NotAnEvent {};

class EventManagerTest : public ::testing::Test {
protected:
    // The listener table is static and outlives each manager. A test's listeners are locals,
    // already destroyed when this runs, so their entries are dropped before the next test starts.
    void TearDown() override { EventManager::listeners.clear(); }
};

}  // namespace

TEST_F(EventManagerTest, ANewManagerRegistersOnlyTheFrameworkTestEventUnderItsFullName) {
    LogCapture log;
    EventManager manager;
    ASSERT_EQ(manager.allEvents.size(), 1u);
    ASSERT_TRUE(manager.allEvents.contains("EventName.Test"));
    // Lookup uses the full key: the short name reaches nothing, and the prefixed one logs exactly
    // once.
    manager.Send("Test");
    EXPECT_FALSE(log.contains("test"));
    manager.Send("EventName.Test");
    EXPECT_EQ(log.count("test"), 1);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(EventManagerTest, RegisteringTwiceAddsEachMethodOnceAndUnregisterRemovesThem) {
    EventManager manager;
    DerivedListener l;
    manager.Register(l);
    manager.Register(l);
    manager.Send(EventName::CoinChanged);
    manager.Send(EventName::GoldChanged);
    manager.Send(EventName::CurrentScoreChanged, std::any(42));
    manager.Send(EventName::PauseGame);
    // OnTwo takes two parameters, so it was never entered. This send adds nothing to calls, and no
    // key for HitBound appears in the table.
    manager.Send(EventName::HitBound, std::any(1));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"coin", "coin", "score 42", "pause"}));
    EXPECT_FALSE(EventManager::listeners.contains(EventName::HitBound));

    manager.Unregister(&l);
    l.calls.clear();
    manager.Send(EventName::CoinChanged);
    manager.Send(EventName::CurrentScoreChanged, std::any(1));
    EXPECT_TRUE(l.calls.empty());
}

// Constructing a manager clears the shared table, so listeners have to be registered after the
// last manager is created. Here the first manager's own Send no longer reaches l.
TEST_F(EventManagerTest, ASecondManagerEmptiesTheListenersTheFirstOneFilled) {
    EventManager first;
    Listener l;
    first.Register(l);
    ASSERT_FALSE(EventManager::listeners.empty());
    EventManager second;
    EXPECT_TRUE(EventManager::listeners.empty());
    first.Send(EventName::CoinChanged);
    EXPECT_TRUE(l.calls.empty());
}

TEST_F(EventManagerTest, AFailingReceiverIsLoggedAndTheOthersStillRun) {
    // Table: what is sent, to whom, and the failure logged.
    struct Case {
        const char* what;
        std::string type;
        std::any arg;
        // Separates Send(type) from Send(type, empty any). For OnScore the former is an error,
        // while the latter calls it with 0.
        bool withArg;
        // Null means that the send must succeed without logging an error.
        const char* logged;
        // Expected calls of each of the two listeners, not of both together.
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"a listener that throws", EventName::GameOver, {}, false, "the listener broke", {}},
        {"an argument to a listener without one", EventName::CoinChanged, std::any(3), true, "takes no argument", {}},
        {"no argument to a one-argument listener", EventName::CurrentScoreChanged, {}, false, "takes an argument", {}},
        {"an argument of another type",
         EventName::CurrentScoreChanged,
         std::any(std::string("x")),
         true,
         "cannot be converted",
         {}},
        {"nothing to a one-argument listener", EventName::CurrentScoreChanged, std::any(), true, nullptr, {"score 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager per row also empties the shared table, removing the previous row's
        // listeners, which have gone out of scope.
        EventManager manager;
        Listener first, second;
        manager.Register(first);
        manager.Register(second);
        // Created after registration, so the counts below cover the Send alone.
        LogCapture log;
        if (c.withArg) {
            manager.Send(c.type, c.arg);
        } else {
            manager.Send(c.type);
        }
        if (c.logged) {
            // One failure per listener: the second one was still called.
            EXPECT_EQ(log.errors(), 2);
            // Two errors in total and two with this text: each listener failed for the expected
            // reason and nothing else was logged.
            EXPECT_EQ(log.count(c.logged), 2);
        } else {
            EXPECT_EQ(log.errors(), 0);
        }
        EXPECT_EQ(first.calls, c.calls);
        EXPECT_EQ(second.calls, c.calls);
    }
}

TEST_F(EventManagerTest, EventObjectsRunBeforeListenersAndTheWrongFormFailsInTheEventOnly) {
    EventManager manager;
    auto intEvent = std::make_shared<IntEvent>();
    manager.RegisterEvent(EventName::CurrentScoreChanged, intEvent);
    manager.RegisterEvent(EventName::CurrentScoreChanged, intEvent);  // once
    ASSERT_EQ(manager.allEvents[EventName::CurrentScoreChanged].size(), 1u);
    Listener l;
    manager.Register(l);

    LogCapture log;
    manager.Send(EventName::CurrentScoreChanged, std::any(7));
    EXPECT_EQ(intEvent->seen, std::vector<int>{7});
    EXPECT_EQ(l.calls, std::vector<std::string>{"score 7"});
    manager.Send(EventName::CurrentScoreChanged);  // AEvent<int> has no Handle(): not implemented
    EXPECT_TRUE(log.contains("not implemented"));
    manager.Send("EventName.Test", std::any(1));  // the test event takes no argument
    // The same capture covers both sends, so this counts one message from the IntEvent above and
    // one from the test event.
    EXPECT_EQ(log.count("not implemented"), 2);
}

TEST_F(EventManagerTest, AMarkedClassThatIsNoEventIsLoggedWithItsNameAndSkipped) {
    EventManager manager;
    GEventClasses classes;
    classes.Mark<NotAnEvent>("NotAnEvent", {"Rate"});
    classes.Mark<IntEvent>("IntEvent", {"A", "B"});  // one instance per mark
    LogCapture log;
    manager.Discover(classes);
    EXPECT_TRUE(log.contains("NotAnEvent 没有继承IEvent"));
    EXPECT_FALSE(manager.allEvents.contains("Rate"));
    // A fatal assertion, because front() below needs both lists to hold an event.
    ASSERT_TRUE(manager.allEvents.contains("A") && manager.allEvents.contains("B"));
    // IntEvent was marked under two names, and each name received its own instance rather than a
    // shared one.
    EXPECT_NE(manager.allEvents["A"].front(), manager.allEvents["B"].front());
}

TEST_F(EventManagerTest, UnregisterAlsoDropsListenersWhoseComponentIsGone) {
    testing_support::SceneTestContext ctx;
    EventManager manager;
    engine::GameObject* o = ctx.world().createObject("Hud");
    auto* hud = o->addComponent<ComponentListener>();
    manager.Register(*hud);
    manager.Send(EventName::CoinChanged);
    EXPECT_EQ(hud->calls, 1);
    ctx.world().destroy(o);
    // Runs a frame so the destruction is complete. From here on hud points to a destroyed
    // component and must not be read.
    ctx.frames(1);
    manager.Send(EventName::CoinChanged);  // nothing left to call, and no crash
    Listener other;
    // other was never registered, so the entry that disappears can only be the one left by the
    // destroyed component.
    manager.Unregister(&other);
    EXPECT_TRUE(EventManager::listeners[EventName::CoinChanged].empty());
}
