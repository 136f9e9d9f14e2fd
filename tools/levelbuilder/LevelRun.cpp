/*
 * Runs one level in a headless runtime and sorts its ending into an Outcome. playLevel steps the
 * runtime frame by frame; once the stage is ready it records the road pieces and the reachable
 * value, then watches the ball until a result shows or time runs out. A lost ball's drop point is
 * judged against the road as it stood at the start.
 */
#include "LevelRun.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/AppOptions.h"
#include "app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/Trap.h"
#include "game/profile/Game.h"

namespace levels {

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Won:
            return "won";
        case Outcome::Trap:
            return "trap";
        case Outcome::Fall:
            return "fall";
        case Outcome::Water:
            return "water";
        case Outcome::Stuck:
            return "stuck";
    }
    // Reached only by a value outside the enum.
    return "?";
}

namespace {

struct Footprint {
    float x0, x1, z0, z1;
};

// Null while the level, its player or the ball is missing, so callers test one pointer.
PlayerBall* ballOf(GamePlay& play) {
    return play.Level && play.Level->Player ? play.Level->Player->PlayerBall.get() : nullptr;
}

/// The value reached by taking, in the order they lie along the road, every number ball whose
/// value is the ball's own at that moment.
int possibleValue(engine::World& world, const engine::GameObject& level) {
    std::vector<std::pair<float, int>> balls;
    for (Numbes* n : world.findObjectsOfType<Numbes>()) {
        // Destroyed, split or inactive balls do not count, nor do those outside this level's
        // hierarchy.
        if (n->IsDestroy || n->IsSplited || !n->gameObject().activeInHierarchy()) continue;
        if (!n->transform().isChildOf(level.transform())) continue;
        balls.emplace_back(n->transform().position().z, n->_index);
    }
    std::stable_sort(balls.begin(), balls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Balls 2, 4, 4, 8 in z order take v from 2 to 4 to 8, leave it at the second 4, then make it
    // 16. Growth stops at 2048.
    int v = 2;
    for (const auto& [z, value] : balls) {
        if (value == v && v < 2048) v *= 2;
    }
    return v;
}

/// The road pieces a ball rolls on (every solid box of the level that is not a trap).
std::vector<Footprint> supportOf(const engine::GameObject& level) {
    std::vector<Footprint> out;
    for (engine::BoxCollider* box : level.getComponentsInChildren<engine::BoxCollider>()) {
        if (box->isTrigger() || box->gameObject().getComponent<Trap>()) continue;
        // Each box is taken as a unit cube scaled about its position, without rotation: x 0 and
        // scale 4 give -2 to 2.
        const glm::vec3 p = box->transform().position();
        const glm::vec3 s = box->transform().lossyScale();
        out.push_back({p.x - s.x / 2, p.x + s.x / 2, p.z - s.z / 2, p.z + s.z / 2});
    }
    return out;
}

/// Where the ball left the road: beside a piece that is there (over its edge), or where no piece
/// holds it up across the road's whole width (a gap, between rails, a platform that went down).
Outcome dropKind(const std::vector<Footprint>& support, const glm::vec3& at) {
    // Pieces at the ball's z merge into one span, so the space between rails at -2 and 2 is inside
    // it: x 0.5 gives Water, x 2.5 gives Fall. With no piece there, lo stays above hi and the
    // answer is Water.
    float lo = 1e9f, hi = -1e9f;
    for (const Footprint& f : support) {
        if (at.z < f.z0 || at.z > f.z1) continue;
        lo = std::min(lo, f.x0);
        hi = std::max(hi, f.x1);
    }
    return lo <= hi && (at.x < lo || at.x > hi) ? Outcome::Fall : Outcome::Water;
}

}  // namespace

RunResult playLevel(const RunSpec& run, const std::filesystem::path& assets, const std::filesystem::path& dataDir,
                    double maxSeconds) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    RunResult r;
    {
        // The enclosing scope destroys the runtime before its data folder is removed below.
        app::AppOptions o;
        o.headless = true;
        o.autoplay = !run.noInput;
        o.botSkill = run.skill;
        o.seed = run.seed;
        o.dataDir = dataDir;
        o.throwawayData = true;
        o.assetsDir = assets;
        app::Runtime runtime(o);
        GGame::Game::User().SetLevelNum(run.level);
        double start = -1.0;
        float startY = 0.0f;
        bool dropped = false;
        glm::vec3 dropAt{0.0f};
        std::vector<Footprint> support;
        while (!runtime.exitRequested()) {
            runtime.runFrame();
            GamePlay* play = GamePlay::Instance();
            if (!play) continue;
            PlayerBall* ball = ballOf(*play);
            const double now = runtime.world().time().gameTime();
            if (start < 0.0) {
                // The clock starts only when the stage is ready, so loading time is not counted. A
                // non-null ball also means play->Level is set for the calls below.
                if (!ball || !play->IsGameState() || !play->IsStageReady) continue;
                start = now;
                startY = ball->transform().position().y;
                support = supportOf(play->Level->gameObject());
                r.possible = possibleValue(runtime.world(), play->Level->gameObject());
            }
            // Only the first point 1.5 below the starting height is kept, because the ball may
            // move on before the result shows.
            if (ball && !dropped && !ball->IsEnterGoal() && ball->transform().position().y < startY - 1.5f) {
                dropped = true;
                dropAt = ball->transform().position();
            }
            if (play->gameState == GameState::Result) {
                r.value = ball ? ball->Num : 0;
                r.seconds = now - start;
                if (ball && ball->IsEnterHole)
                    r.outcome = Outcome::Won;
                else if (!play->IsFallDead)
                    r.outcome = Outcome::Trap;
                else
                    r.outcome = dropped ? dropKind(support, dropAt) : Outcome::Water;
                break;
            }
            if (now - start > maxSeconds) {
                r.value = ball ? ball->Num : 0;
                r.seconds = now - start;
                r.outcome = Outcome::Stuck;
                break;
            }
        }
    }
    std::filesystem::remove_all(dataDir, ec);
    return r;
}

}  // namespace levels
