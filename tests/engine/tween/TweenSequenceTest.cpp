// Tween sequences: where append, join, insert and callbacks place things, the order of events,
// complete versus kill, loops, and what stops a sequence.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::TweenSequence;
using testing_support::SceneTestContext;

namespace {

// Tests advance time in frames of 0.1 s while callbacks append labels to the journal. Comparing
// the journal with an expected list checks which events ran and in what order, and positions read
// between frames check the timing. ctx stays the first member because the tween system and the
// ball are built from its world.
class TweenSequenceTest : public ::testing::Test {
protected:
    SceneTestContext ctx{0.1};
    engine::TweenSystem tweens{ctx.world()};
    GameObject* ball = ctx.world().createObject("Ball");
    std::vector<std::string> journal;

    glm::vec3 pos() const { return ball->transform().position(); }
    // The closure copies the label but holds the fixture by pointer, so it must not be called
    // after the fixture is gone.
    std::function<void()> note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    // The default ease is not linear. With a linear one, a value partway is the start plus elapsed
    // time over duration times the distance, which is how the expected numbers below are worked
    // out.
    Tween linear(Tween t) { return t.ease(Ease::Linear); }

    // A: x over 0–0.5, B (joined): y over 0–0.3, D (inserted): scale over 0.2–0.4, callbacks at
    // 0.25 (inserted) and 0.5 (appended), C: z over 0.5–1.0.
    TweenSequence build() {
        engine::Transform& t = ball->transform();
        // A joined tween shares the start of the last appended one, and as B is shorter than A the
        // appended callback still lands at A's end, 0.5. Inserted items take absolute times, so D
        // at 0.2 and the callback at 0.25 can be added last without moving the end from 1.0.
        return engine::tweenSequence()
            .append(linear(engine::tweenMoveX(t, 1.0f, 0.5f).onComplete(note("A"))))
            .join(linear(engine::tweenMoveY(t, 1.0f, 0.3f).onComplete(note("B"))))
            .appendCallback(note("cb@0.5"))
            .append(linear(engine::tweenMoveZ(t, 1.0f, 0.5f).onComplete(note("C"))))
            .insert(0.2f, linear(engine::tweenScale(t, 2.0f, 0.2f).onComplete(note("D"))))
            .insertCallback(0.25f, note("cb@0.25"))
            .onComplete(note("done"));
    }
};

}  // namespace

TEST_F(TweenSequenceTest, AppendJoinInsertAndCallbacksHappenAtTheirTimes) {
    TweenSequence seq = build();
    EXPECT_FLOAT_EQ(seq.duration(), 1.0f);
    std::vector<std::string> byFrame;
    for (int frame = 1; frame <= 11; ++frame) {
        journal.clear();
        ctx.frames(1);
        std::string line = std::to_string(frame) + ":";
        for (const std::string& e : journal)
            line += " " + e;
        byFrame.push_back(line);
        if (frame == 2) {
            EXPECT_NEAR(pos().x, 0.4f, 1e-5f);
            EXPECT_NEAR(pos().y, 2.0f / 3.0f, 1e-5f);
            EXPECT_FLOAT_EQ(ball->transform().localScale().x, 1.0f);  // D has not begun
        }
        if (frame == 3) {
            // At 0.3 s D is halfway through its 0.2 s, so the scale is 1 + 0.5 × (2 − 1).
            EXPECT_NEAR(ball->transform().localScale().x, 1.5f, 1e-5f);
        }
        if (frame == 5) {
            EXPECT_FLOAT_EQ(pos().z, 0.0f);
        }
        if (frame == 7) {
            EXPECT_NEAR(pos().z, 0.4f, 1e-5f);
        }
    }
    // Frame 3 covers 0.2 to 0.3 and holds two events, run by their time and not by the order of
    // the build calls. A and the callback share 0.5; the tween's completion comes before the
    // callback appended after it.
    EXPECT_EQ(byFrame, (std::vector<std::string>{"1:", "2:", "3: cb@0.25 B", "4: D", "5: A cb@0.5",
                                                 "6:", "7:", "8:", "9:", "10: C done", "11:"}));
    EXPECT_FALSE(seq.alive());
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenSequenceTest, CompleteRunsEverythingLeftInTimeOrder) {
    TweenSequence seq = build();
    ctx.frames(2);
    seq.complete();
    // The two frames stop at 0.2, before the first event, so the list holds all seven.
    EXPECT_EQ(journal, (std::vector<std::string>{"cb@0.25", "B", "D", "A", "cb@0.5", "C", "done"}));
    EXPECT_EQ(pos(), glm::vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(ball->transform().localScale().x, 2.0f);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenSequenceTest, KillStopsEverythingWithoutCallbacks) {
    TweenSequence seq = build();
    ctx.frames(2);
    seq.kill();
    ctx.frames(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_NEAR(pos().x, 0.4f, 1e-5f);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenSequenceTest, EachTweenReadsItsStartWhenTheSequenceReachesIt) {
    // Hops along z: each hop starts where the one before it ended.
    engine::Transform& t = ball->transform();
    // The returned handle is dropped, yet the sequence keeps running, because the tween system and
    // not the handle keeps it going.
    engine::tweenSequence()
        .append(linear(engine::tweenMoveZ(t, 1.0f, 0.2f)))
        .appendCallback(note("hop"))
        .append(linear(engine::tweenMoveZ(t, 3.0f, 0.2f)))
        .appendCallback(note("hop"));
    ctx.frames(3);
    // At 0.3 s the second hop is halfway from 1 to 3, which gives 2. Had it read its start while
    // being built, it would go from 0 and show 1.5.
    EXPECT_NEAR(pos().z, 2.0f, 1e-5f);
    ctx.frames(1);
    EXPECT_FLOAT_EQ(pos().z, 3.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"hop", "hop"}));
}

TEST_F(TweenSequenceTest, IntervalsAndTweenDelaysShiftWhatFollows) {
    engine::Transform& t = ball->transform();
    TweenSequence seq = engine::tweenSequence()
                            .appendInterval(0.2f)
                            .append(linear(engine::tweenMoveX(t, 1.0f, 0.2f).delay(0.1f)))
                            .appendCallback(note("end"));
    // The tween's own delay counts towards the length: 0.2 + 0.1 + 0.2. Movement therefore begins
    // at 0.3 and is halfway at 0.4.
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    ctx.frames(3);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);
    ctx.frames(1);
    EXPECT_NEAR(pos().x, 0.5f, 1e-5f);
    ctx.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"end"}));
}

TEST_F(TweenSequenceTest, APausedSequenceWaitsForPlay) {
    TweenSequence seq = build().paused();
    ctx.frames(5);
    EXPECT_EQ(pos(), glm::vec3(0));
    seq.play();
    ctx.frames(10);
    EXPECT_EQ(journal.back(), "done");
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimeline) {
    engine::Transform& t = ball->transform();
    engine::tweenSequence()
        .append(linear(engine::tweenMoveX(t, 1.0f, 0.2f)))
        .appendCallback(note("end of pass"))
        .loops(3)
        .onComplete(note("done"));
    ctx.frames(3);
    EXPECT_NEAR(pos().x, 0.5f, 1e-5f);  // restarted from its start value
    ctx.frames(3);
    // The callback belongs to the timeline and runs once per pass, while onComplete waits for the
    // last of the three, at 0.6 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"end of pass", "end of pass", "end of pass", "done"}));
}

TEST_F(TweenSequenceTest, PhysicsStepSequencesAdvanceInSteps) {
    engine::tweenSequence().append(linear(engine::tweenMoveX(ball->transform(), 1.0f, 0.1f))).physicsStep();
    // With a time scale of 0 the frames do not advance the sequence. One frame at normal scale
    // then holds five steps of 0.02 s, just the 0.1 s the tween needs.
    ctx.world().time().setTimeScale(0.0f);
    ctx.frames(3);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);
    ctx.world().time().setTimeScale(1.0f);
    ctx.frames(1);
    EXPECT_FLOAT_EQ(pos().x, 1.0f);
}

TEST_F(TweenSequenceTest, ADestroyedTargetStopsTheWholeSequenceQuietly) {
    GameObject* other = ctx.world().createObject("Other");
    engine::tweenSequence()
        .append(engine::tweenMove(ball->transform(), {1, 0, 0}, 0.3f))
        .join(engine::tweenMove(other->transform(), {1, 0, 0}, 0.3f))
        .appendCallback(note("merged"));
    ctx.frames(1);
    ctx.world().destroy(other);
    ctx.frames(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenSequenceTest, KillTweensOfATargetReachesIntoSequences) {
    engine::tweenSequence().append(engine::tweenMove(ball->transform(), {1, 0, 0}, 0.3f)).appendCallback(note("cb"));
    // The ball is the target of a tween inside the sequence, yet the call completes the whole
    // sequence, as the callback shows, and counts it as 1.
    EXPECT_EQ(engine::killTweensOf(*ball, true), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"cb"}));
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenSequenceTest, MisuseIsLoggedAndIgnored) {
    testing_support::LogCapture log;
    Tween move = engine::tweenMoveX(ball->transform(), 1.0f, 0.2f);
    TweenSequence first = engine::tweenSequence().append(move);
    engine::tweenSequence().append(move);
    EXPECT_TRUE(log.contains("a tween goes into one sequence, before it starts"));
    move.kill();
    EXPECT_TRUE(log.contains("follows its sequence; kill() on it is ignored"));
    // This frame starts the first sequence, which closes it to further appends.
    ctx.frames(1);
    first.append(engine::tweenMoveY(ball->transform(), 1.0f, 0.2f));
    EXPECT_TRUE(log.contains("a sequence is built before it first advances"));
    Tween endless = engine::tweenMoveZ(ball->transform(), 1.0f, 0.2f).loops(-1);
    engine::tweenSequence().append(endless);
    EXPECT_TRUE(log.contains("loops forever"));
    EXPECT_TRUE(endless.isPlaying());  // still runs on its own
    // With the earlier frame this passes the 0.2 s, so x reaching 1 shows that the kill() above
    // had no effect.
    ctx.frames(2);
    EXPECT_FLOAT_EQ(pos().x, 1.0f);
}

TEST_F(TweenSequenceTest, ASequenceInsideASequence) {
    engine::Transform& t = ball->transform();
    TweenSequence inner =
        engine::tweenSequence().append(linear(engine::tweenMoveX(t, 1.0f, 0.2f))).appendCallback(note("inner"));
    engine::tweenSequence()
        .appendCallback(note("start"))
        .append(inner)
        .append(linear(engine::tweenMoveY(t, 1.0f, 0.2f)))
        .onComplete(note("outer"));
    // The inner sequence takes up 0 to 0.2 of the outer one, as a tween of that length would, so
    // at 0.3 the y move is halfway.
    ctx.frames(3);
    EXPECT_NEAR(pos().y, 0.5f, 1e-5f);
    ctx.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "inner", "outer"}));
}

TEST_F(TweenSequenceTest, DelayedCallsRunOnceAfterTheirTime) {
    engine::tweenDelayedCall(0.3f, note("game"));
    engine::tweenDelayedCall(0.3f, note("real")).realTime();
    TweenSequence cancelled = engine::tweenDelayedCall(0.1f, note("cancelled"));
    cancelled.kill();
    ctx.frames(2);
    ctx.world().time().setTimeScale(0.0f);
    // Both calls stand at 0.2 s here. The real-time one reaches 0.3 while game time is frozen; the
    // other keeps its 0.2 and needs just one more frame once time runs again.
    ctx.frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
    ctx.world().time().setTimeScale(1.0f);
    ctx.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"real", "game"}));
    ctx.frames(5);
    EXPECT_EQ(journal.size(), 2u);
}
