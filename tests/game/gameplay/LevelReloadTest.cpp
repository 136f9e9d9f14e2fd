// A level replaced while it is in play: the run screen's reset tapped again soon after a reset,
// a reset soon after a loss's own restart, and a level chosen in the hall. Driven through the real
// pointer path in the real main scene, each case then lets the ball roll level 1 untouched (its
// balls lie on the centre line): play must go on with every merge of an untouched run and the
// level won, and no number ball of the live level may stay half-merged (IsDestroy set).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Numbes.h"
#include "tests/game/gameplay/ControllerWorld.h"

namespace {

class LevelReload : public ::testing::Test {
public:
    // Public: the table's actions reach the fixture through a reference.
    void SetUp() override {
        w.emplace(1);
        ui = std::make_unique<engine::UiSystem>(w->world());
        engine::Input* input = w->world().findSystem<engine::Input>();
        ASSERT_NE(input, nullptr);
        engine::UiSystem* u = ui.get();
        pointerHandler = input->addPointerHandler([u](const engine::PointerEvent& e) { return u->handlePointer(e); });
    }
    void TearDown() override {
        if (engine::Input* input = w->world().findSystem<engine::Input>()) input->removeListener(pointerHandler);
        ui.reset();
        w.reset();
    }

    /// A finger taps the control at `path` as a player would.
    void tap(const std::string& path) { w->tap(*ui, path); }

    /// Number balls of the live level that are still in play although a merge took them.
    int halfMergedBalls() {
        ::Level* level = w->play().Level.get();
        if (!level) return 0;
        int n = 0;
        for (Numbes* ball : level->gameObject().getComponentsInChildren<Numbes>())
            n += ball->IsDestroy && ball->gameObject().activeInHierarchy();  // merged ones end inactive
        return n;
    }

    std::optional<ControllerWorld> w;
    std::unique_ptr<engine::UiSystem> ui;
    int pointerHandler = -1;
};

struct Step {
    std::function<void(LevelReload&)> act;
    double thenSeconds;  // game seconds run after the action
};

}  // namespace

TEST_F(LevelReload, PlayGoesOnAfterALevelIsReplacedInPlay) {
    auto reset = [](LevelReload& t) { t.tap("GameScreen/BtnReset"); };
    auto lose = [](LevelReload& t) { t.w->play().GameFail(); };  // the ball's report of a trap at 2
    auto hall = [](LevelReload& t) { t.tap("GameScreen/BtnBack"); };
    auto levelOne = [](LevelReload& t) { t.tap("Levels/1"); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"reset, reset at once", {{reset, 0.0}, {reset, 0.0}}},
        {"reset, reset 0.2 s later", {{reset, 0.2}, {reset, 0.0}}},
        {"reset, reset 0.5 s later", {{reset, 0.5}, {reset, 0.0}}},
        {"reset 1 s into the run, reset 0.2 s later", {{[](LevelReload&) {}, 1.0}, {reset, 0.2}, {reset, 0.0}}},
        {"a loss's restart, reset at once", {{lose, 0.05}, {reset, 0.0}}},
        {"a loss's restart, reset 0.2 s later", {{lose, 0.25}, {reset, 0.0}}},
        {"the hall, level 1 at once", {{hall, 0.0}, {levelOne, 0.0}}},
        {"the hall, level 1 0.5 s later", {{hall, 0.5}, {levelOne, 0.0}}},
    };
    const double attract = w->play().GameConfig->BallMergeAttractDura;
    // The untouched level: how many merges its ball makes on the way to the goal.
    const size_t start = w->recordCount();
    w->seconds(14.0);
    const size_t merges = w->records("ball", "\"merge\"", start).size();
    ASSERT_GE(merges, 4u) << "2, 4, 8 and 16 absorbed";
    ASSERT_EQ(w->records("ball", "\"hole\"", start).size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const Step& s : c.steps) {
            s.act(*this);
            w->seconds(s.thenSeconds);
        }
        const size_t from = w->recordCount();
        // Every merge sequence ends within its attraction time; none may outlive it.
        int worst = 0;
        for (double t = 0.0; t < 14.0; t += 0.1) {
            w->seconds(0.1);
            if (t > attract + 0.2) worst = std::max(worst, halfMergedBalls());
        }
        EXPECT_EQ(worst, 0) << "a number ball of the live level stayed half-merged";
        EXPECT_EQ(w->records("ball", "\"merge\"", from).size(), merges) << "every merge of the untouched level";
        EXPECT_EQ(w->records("ball", "\"hole\"", from).size(), 1u) << "the level is won";
    }
}
