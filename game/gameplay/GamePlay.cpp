/*
 * Runs the course of play: it claims the shared instance, loads levels, moves the camera targets
 * and the sea with the ball, and ends a run in success or failure. ResetGame clears the run's
 * state and starts ResetGameCo, which loads the level over several frames and then lets presses
 * in; the restart and play methods call EnterGameState right after it. GameSuccess and GameFail
 * switch to Result and start sequences that finish with a reset of their own. Listeners follow all
 * this through raise, and m_resetSerial lets a waiting sequence notice a reset made meanwhile.
 */
#include "game/gameplay/GamePlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Vibrator.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelTable_LevelDatas.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerBall.h"
#include "game/gameplay/PooledItem.h"
#include "game/profile/Game.h"
#include "game/shop/SkinManager.h"

namespace {

// May be null, so callers test the result before reporting.
GAWrapper* analytics() { return GAWrapper::Instance(); }

void playSound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(name, 1.0f);
}

void setTimeScale(float scale) { engine::World::current().time().setTimeScale(scale); }

}  // namespace

// Creation and start-up

void GamePlay::onCreate() {
    // A second instance marks itself and leaves before touching shared state; onDestroy reads the
    // mark so that its end does not undo what the first instance set up.
    if (s_instance) {
        m_isDuplicate = true;
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
    // The ads ask for the level through this function. It looks the instance up at each call
    // rather than capturing `this`, and falls back to the profile's level.
    Ads::CurrentLevelSource = [] {
        GamePlay* play = GamePlay::Instance();
        return play ? play->CurrentLevel : GGame::Game::User().LevelNum();
    };

    // Assigned and traced by hand because setState writes a record only when the state changes,
    // and the starting state should be in the trace in any case.
    gameState = GameState::Hall;
    engine::Trace::write(engine::TraceRecord("state").add("state", gameStateName(gameState)));
    IsStageReady = false;

    // The generator is seeded from the clock's milliseconds; a run given --seed takes its seed.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count() %
              1000;
    world().random().setSeed(world().seedFromClock(static_cast<std::uint32_t>(ms)));

    GGame::Game::User().Init();
    GGame::Game::LevelManager().Init();
    GGame::Game::SkinManager().Init();

    LevelDatas = world().assets().load<LevelTable_LevelDatas>(LevelTable_LevelDatas::kAssetPath);
    // Two handles on one catalogue: chooseCatalogueIndex counts through LevelDatasA while
    // LoadLevel reads the entry from LevelDatas, so both must describe the same list.
    LevelDatasA = LevelDatas;
    if (!LevelDatas)
        engine::Log::error("GamePlay: no level catalogue at " + std::string(LevelTable_LevelDatas::kAssetPath));

    if (engine::AudioSystem* audio = engine::AudioSystem::current())
        audio->setMasterVolume(GGame::Game::User().SoundEnable.Value() ? 1.0f : 0.0f);

    // The scene's damping has to be saved before the first LoadLevel, which sets these fields to
    // zero; ResetoreDampling puts the saved values back.
    if (engine::VirtualCamera* cam = CMDefault.get()) {
        m_xDamping = cam->xDamping;
        m_yDamping = cam->yDamping;
        m_zDamping = cam->zDamping;
        m_yawDamping = cam->yawDamping;
    }
}

void GamePlay::onStart() {
    GGame::Game::User().CarSkin.onChanged.Subscribe(this, &GamePlay::OnCarSkinChanged);
    // Set before the event below, because raise copies CurrentLevel into what listeners receive.
    CurrentLevel = GGame::Game::User().LevelNum();
    raise(RunEventKind::Started);
    ResetGame(false);
    EnterGameState();
    if (GAWrapper* ga = analytics()) ga->DE_Enter();
}

void GamePlay::onDestroy() {
    if (m_isDuplicate) return;
    GGame::Game::User().CarSkin.onChanged.Unsubscribe(this, &GamePlay::OnCarSkinChanged);
    if (s_instance.get() == this) {
        s_instance.reset();
        Ads::CurrentLevelSource = {};
    }
}

// State

void GamePlay::setState(GameState state) {
    // Compared before the assignment, so that entering the same state again adds no record to the
    // trace.
    bool changed = state != gameState;
    gameState = state;
    if (changed) engine::Trace::write(engine::TraceRecord("state").add("state", gameStateName(state)));
}

// Listeners get a snapshot of level, progress and score, so update those fields before raising.
void GamePlay::raise(RunEventKind kind) { s_runEvents.Invoke(RunEvent{kind, CurrentLevel, Progress(), Score()}); }

void GamePlay::SetScore(int score) {
    // The event goes out even when the score stays the same, as in the reset to 0.
    m_score = score;
    raise(RunEventKind::ScoreChanged);
}

// Runs

void GamePlay::ResetGame(bool /*isHall*/) {
    holdRun(false);
    // Counted up at each reset; GameSuccessCo compares it across its final wait to find out
    // whether somebody else has reset the game.
    ++m_resetSerial;
    SetScore(0);
    // Presses are refused from here until ResetGameCo has finished, since OnPointerDown tests this
    // flag.
    IsStageReady = false;
    m_touchId = -1000;
    IsHolding = false;
    setTimeScale(1.0f);
    CoinCollected = 0;
    IsSkipping = false;
    // A chosen level is used up by one reset. With the profile at 12 and level 7 chosen, this
    // reset plays 7 and the next one returns to 12.
    if (m_chosenLevel > 0) {
        CurrentLevel = m_chosenLevel;
        m_chosenLevel = 0;
    } else {
        CurrentLevel = GGame::Game::User().LevelNum();
    }
    m_startRun = false;
    IsFallDead = false;
    SetProgress(0.0f);
    stopResultParticle();
    SetDefaultCamera();
    // Forgets the references without despawning anything; LoadLevel gives back the items that sit
    // under the old level.
    PooledItems.clear();
    startRoutine(ResetGameCo());
}

void GamePlay::ChooseLevel(int level) {
    // CurrentLevel changes at once for those who read it now, while m_chosenLevel carries the
    // choice through the next ResetGame, which would otherwise take the profile's level.
    CurrentLevel = level;
    m_chosenLevel = level;
}

engine::Routine GamePlay::ResetGameCo() {
    ResetTheme();
    // The level must be in place before LevelLoaded is raised. Presses stay shut for another 0.3 s
    // after that event.
    co_await LoadLevel();
    co_await engine::nextFrame();
    raise(RunEventKind::LevelLoaded);
    co_await engine::waitSeconds(0.3);
    IsStageReady = true;
}

int GamePlay::chooseCatalogueIndex() {
    int count = LevelDatasA ? LevelDatasA->Count() : 0;
    // Levels count from 1 and entries from 0, so level 5 uses entry 4. The lower bound keeps a
    // level of 0 or less on the first entry.
    if (CurrentLevel <= count) return std::max(0, CurrentLevel - 1);
    // Past the end of the catalogue the entry was drawn at random, so a retry after a failure must
    // reuse it or the player would meet a different level.
    if (isRestart) return realLevel;
    // Past the end: the third to the last entry, never the first two (which teach the basics).
    return count > 2 ? world().random().range(2, count) : std::max(0, count - 1);
}

engine::Routine GamePlay::LoadLevel() {
    if (::Level* old = Level.get()) {
        // Pooled effects still playing under the level go back to their pools rather than die
        // with it.
        for (PooledItem* item : old->gameObject().getComponentsInChildren<PooledItem>(true))
            item->Despawn();
        // Destruction waits for the end of the frame; until then the replaced level would still
        // take part in this frame's physics steps, where its number balls touch and merge with
        // their twins of the new level. Deactivated, it leaves the simulation at once.
        old->gameObject().setActive(false);
        world().destroy(&old->gameObject());
        Level.reset();
    }
    int index = chooseCatalogueIndex();
    // Remembered for a retry, which returns this index instead of drawing a new one.
    realLevel = index;
    if (LevelDatas) {
        // When the catalogue has no entry at this index, levelData keeps what it held before.
        if (auto entry = LevelDatas->Entry(index)) levelData = *entry;
    }
    std::string path = levelData.TemplatePath();
    engine::Trace::write(
        engine::TraceRecord("level").add("number", CurrentLevel).add("index", realLevel).add("template", path));
    // If nothing can be made, Level stays empty, and onUpdate then leaves cameras and sea alone.
    if (engine::GameObject* made = world().instantiate(path)) {
        Level = made->getComponent<::Level>();
        if (!Level) engine::Log::warning("GamePlay: the level template " + path + " has no Level at its root");
    }

    if (engine::VirtualCamera* fall = CMFallDead.get()) fall->gameObject().setActive(false);
    // The pointer has to reach the new ball before the camera snaps. With damping at zero the
    // camera jumps there instead of gliding over from where the last run ended.
    UpdateCameraPointer();
    if (engine::VirtualCamera* cam = CMDefault.get()) {
        cam->xDamping = cam->yDamping = cam->zDamping = cam->yawDamping = 0.0f;
        cam->snapToTarget();
    }
    // A restore still pending from an earlier reset would bring the damping back too soon. With
    // resets at 0 s and 0.6 s it now comes at 1.6 s, not at 1.0 s.
    cancelInvoke("ResetoreDampling");
    invoke("ResetoreDampling", 1.0);
    // Cleared after chooseCatalogueIndex has used it, so a later load past the catalogue's end
    // draws afresh unless another failure sets it.
    isRestart = false;
    co_await engine::nextFrame();
}

int GamePlay::ThemeIndexOf(int level) {
    // Levels outside the counter's range (a damaged choice) take the theme of the nearest one.
    level = std::clamp(level, 1, User::kMaxLevelNum);
    // Five levels share a theme and the three themes repeat every 15 levels: 1 to 5 give 0, 6 to
    // 10 give 1, 11 to 15 give 2, and 16 starts over. For level 23 the integer divisions give 4 −
    // 1 · 3 = 1.
    return (level - 1) / 5 - ((level - 1) / 15) * 3;
}

bool GamePlay::ResetTheme() {
    int index = ThemeIndexOf(CurrentLevel);
    // The theme is applied on a change of index alone, so restarts within the same five levels do
    // not repeat the work.
    if (index != m_lastBgIndex) {
        if (GameConfig) GameConfig->ApplyTheme(index, Water.get());
        m_lastBgIndex = index;
    }
    return false;
}

void GamePlay::EnterGameState() {
    holdRun(false);
    setState(GameState::Gaming);
    raise(RunEventKind::GameEntered);
    setTimeScale(1.0f);
    stopResultParticle();
    User& user = GGame::Game::User();
    if (GAWrapper* ga = analytics()) {
        ga->OnProgressionStart(CurrentLevel);
        ga->PE_StartGameTimes(CurrentLevel);
    }
    // LevelPlayNew holds the last level already counted, so replays of the profile's level, and
    // older levels chosen by hand, do not report a first start again.
    if (CurrentLevel == user.LevelNum() && user.LevelPlayNew.Value() != CurrentLevel) {
        user.LevelPlayNew.SetValue(CurrentLevel);
        if (GAWrapper* ga = analytics()) ga->PE_StartGamePeople(CurrentLevel);
    }
}

void GamePlay::EnterHallState() {
    // Raised before the state changes, so listeners that look at gameState still see the one being
    // left.
    raise(RunEventKind::HallEntered);
    setState(GameState::Hall);
    setTimeScale(1.0f);
    holdRun(true);
}

void GamePlay::holdRun(bool held) {
    // Behind the hall nothing of the run may go on by itself: the ball would roll on, win or
    // lose, and the profile's level would advance while nobody plays. The interface, the ads
    // and the sound are not part of it and go on.
    world().setHeld(&gameObject(), held);
    // The level is an object apart from this one and needs its own hold.
    if (::Level* level = Level.get()) world().setHeld(&level->gameObject(), held);
}

void GamePlay::Restart() {
    ResetGame(false);
    EnterGameState();
}

void GamePlay::RestartRun() {
    // In Result an end sequence is already on its way to its own reset; a restart here would load
    // the level a second time.
    if (gameState == GameState::Result) return;
    Restart();
}

void GamePlay::NextLevel() {
    // The step forward comes from the profile: GameSuccessCo raises its level number, and
    // ResetGame reads it.
    ResetGame(false);
    EnterGameState();
}

void GamePlay::Play() {
    ResetGame(false);
    EnterGameState();
}

void GamePlay::Play(int level) {
    ChooseLevel(level);
    ResetGame(false);
    EnterGameState();
}

// Returns to Gaming without ResetGame, so the level, the ball and the score stay as they are.
void GamePlay::Revive() { EnterGameState(); }

void GamePlay::EnterResultState(bool /*isSucc*/) {
    // GameSuccess and GameFail set the same state, so a call after either of them returns here and
    // leaves the best score untouched.
    if (gameState == GameState::Result) return;
    setState(GameState::Result);
    IsNewRecord = false;
    User& user = GGame::Game::User();
    if (Score() > user.BestScore.Value()) {
        user.BestScore.SetValue(Score());
        IsNewRecord = true;
    }
    raise(RunEventKind::ResultEntered);
}

// The end of a run

void GamePlay::GameSuccess() {
    if (gameState == GameState::Result) return;
    // Set at once rather than in the sequence, so whichever end comes first wins: a GameFail
    // during the half-second wait is turned away by its own test.
    setState(GameState::Result);
    Vibrator::VibratorMedium();
    if (GAWrapper* ga = analytics()) ga->PE_CompleteGamePeople(CurrentLevel);
    startRoutine(GameSuccessCo());
}

engine::Routine GamePlay::GameSuccessCo() {
    co_await engine::waitSeconds(0.5);
    raise(RunEventKind::SuccessStarted);
    if (engine::ParticleSystem* fx = ResultParticle.get()) {
        fx->gameObject().setActive(true);
        fx->play();
        for (engine::AudioSource* source : fx->gameObject().getComponentsInChildren<engine::AudioSource>())
            source->play();
    } else if (GameConfig && GameConfig->WinFx.valid()) {
        // Over the ball in its hole, under the level, which gives it back to the pool when replaced.
        ::PlayerBall* playerBall = ball();
        ::Level* level = Level.get();
        if (playerBall && level) {
            glm::vec3 at = playerBall->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
            world().pool().spawn(GameConfig->WinFx.path, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &level->gameObject());
        }
    }
    // IsSkipping is tested anew before each of these waits, so a skip that comes halfway still
    // shortens the rest.
    if (!IsSkipping) co_await engine::waitSeconds(0.2);
    playSound("level_complete");
    if (!IsSkipping) co_await engine::waitSeconds(1.0);
    while (m_ShowSkinReward)
        co_await engine::nextFrame();

    // The sequence's own ad flag lives in the frame of this sequence; the callback reaches it
    // through a shared cell, since the callback may outlive a stopped sequence.
    auto adShowing = std::make_shared<bool>(false);
    Ads* ads = Ads::Instance();
    // Copied because CurrentLevel may belong to another run by the time the ad reports back.
    int level = CurrentLevel;
    if (ads && GAWrapper::InterstitialBeforeResult() && !IsSkipping && ads->CanPlayInterstitial(level)) {
        *adShowing = true;
        ads->ShowInterstitial([adShowing, level](bool isReqSucc, bool, Advertiser) {
            if (isReqSucc) {
                if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
                if (GAWrapper* ga = analytics()) ga->PE_SuccessPageInterstitialOnClickNext(level);
            }
            *adShowing = false;
        });
    }
    while (*adShowing)
        co_await engine::nextFrame();

    playSound("Win");
    raise(RunEventKind::SuccessShown);
    User& user = GGame::Game::User();
    // The profile moves on while CurrentLevel stays at the finished level until the next reset.
    // After level 7 the profile says 8, and the reports below still carry 7.
    user.SetLevelNum(user.LevelNum() + 1);
    if (GAWrapper* ga = analytics()) {
        ga->OnProgressionComplete(CurrentLevel);
        ga->PE_ResetClickCount(CurrentLevel, ResetCount);
    }
    ResetCount = 0;
    engine::Log::info("Pass Level :" + std::to_string(CurrentLevel));
    // Taken before the wait, so that a ResetGame during the two seconds shows up as a different
    // number.
    const int serial = m_resetSerial;
    co_await engine::waitSeconds(2.0);
    // The success screen's NEXT (or the coin reward) may have started the next level already:
    // loading the same level number again would throw the player's ball back to its start.
    if (m_resetSerial != serial && CurrentLevel == user.LevelNum()) co_return;
    ResetGame(false);
    EnterGameState();
}

void GamePlay::GameFail() {
    if (gameState == GameState::Result) return;
    setState(GameState::Result);
    Vibrator::DeviceVibrate();
    if (GAWrapper* ga = analytics()) ga->PE_FailGameTimes(CurrentLevel);
    User& user = GGame::Game::User();
    // The same once-per-level count as in EnterGameState, kept in LevelFailNew for failures.
    if (CurrentLevel == user.LevelNum() && user.LevelFailNew.Value() != CurrentLevel) {
        user.LevelFailNew.SetValue(CurrentLevel);
        if (GAWrapper* ga = analytics()) ga->PE_FailGamePeople(CurrentLevel);
    }
    startRoutine(GameFailCo());
    // Makes LoadLevel repeat the same catalogue entry. Setting it after the routine starts is in
    // time, because GameFailCo waits a frame before it resets.
    isRestart = true;
}

engine::Routine GamePlay::GameFailCo() {
    co_await engine::nextFrame();
    // A fall into the water holds the result for 1 s in all, 0.3 s before the sound and 0.7 s
    // after it, so the fall camera has something to show. Other failures reset after the first
    // frame.
    if (IsFallDead) {
        SetFallDeadCamera();
        co_await engine::waitSeconds(0.3);
    }
    playSound("Fail");
    if (IsFallDead) co_await engine::waitSeconds(0.7);
    ResetGame(false);
    EnterGameState();
    if (GAWrapper* ga = analytics()) ga->OnProgressionFailScore(CurrentLevel);
}

void GamePlay::stopResultParticle() {
    if (engine::ParticleSystem* fx = ResultParticle.get()) fx->stop(true);
}

// Reward scenes

void GamePlay::ShowCoinReward() {
    // A second reward on top of the first would pay twice and leave one scene behind at closing.
    if (world().scenes().find("CoinReward")) {
        engine::Log::warning("the coin reward is already open");
        return;
    }
    // When the scene cannot be loaded no event is raised, so listeners do not wait for a reward
    // that will not close.
    if (!world().scenes().load("CoinReward", engine::SceneLoadMode::Additive)) return;
    raise(RunEventKind::RewardOpened);
}

void GamePlay::CloseCoinReward() {
    raise(RunEventKind::RewardClosed);
    world().scenes().unload("CoinReward");
    // This reset also changes m_resetSerial, which tells a GameSuccessCo still in its last wait
    // that the next level has been started.
    ResetGame(false);
    EnterGameState();
}

void GamePlay::ShowSkinReward() {
    world().scenes().load("SkinReward", engine::SceneLoadMode::Additive);
    raise(RunEventKind::RewardOpened);
    // Holds GameSuccessCo before its ad and success screen until CloseSkinReward clears the flag.
    m_ShowSkinReward = true;
}

void GamePlay::CloseSkinReward() {
    raise(RunEventKind::RewardClosed);
    world().scenes().unload("SkinReward");
    m_ShowSkinReward = false;
}

// Cameras

void GamePlay::SetDefaultCamera() {
    // The two priorities are swapped as a pair, here and in SetFallDeadCamera, so the cameras do
    // not tie.
    if (engine::VirtualCamera* cam = CMDefault.get()) cam->priority = 10;
    if (engine::VirtualCamera* cam = CMFallDead.get()) cam->priority = 0;
}

void GamePlay::SetFallDeadCamera() {
    if (engine::VirtualCamera* cam = CMDefault.get()) cam->priority = 0;
    if (engine::VirtualCamera* cam = CMFallDead.get()) cam->priority = 10;
}

void GamePlay::Shake(const glm::vec3& pos, const glm::vec3& dir) {
    engine::CameraImpulseSource* source = CMImpulseSource.get();
    // A zero direction has no unit vector, and normalising it would divide by zero.
    if (!source || glm::length(dir) <= 0.0f) return;
    float force = GameConfig ? GameConfig->ShakeForce : 0.0f;
    // The length of `dir` does not matter: with a ShakeForce of 3, (0, 0, 5) and (0, 0, 1) both
    // give (0, 0, 3).
    source->emit(glm::normalize(dir) * force, pos);
}

// LoadLevel cancels and schedules this by name, so its strings and the name in Bind must be
// changed together. The fall camera also comes back here, after being switched off during the
// load.
void GamePlay::ResetoreDampling() {
    if (engine::VirtualCamera* cam = CMDefault.get()) {
        cam->xDamping = m_xDamping;
        cam->yDamping = m_yDamping;
        cam->zDamping = m_zDamping;
        cam->yawDamping = m_yawDamping;
    }
    if (engine::VirtualCamera* fall = CMFallDead.get()) fall->gameObject().setActive(true);
}

::PlayerBall* GamePlay::ball() const {
    ::Level* level = Level.get();
    ::Player* player = level ? level->Player.get() : nullptr;
    // Null when the level, its player or the player's ball is absent, as between two levels;
    // callers test for it.
    return player ? player->PlayerBall.get() : nullptr;
}

glm::vec3 GamePlay::UpdateCameraPointer() {
    engine::GameObject* pointer = CameraPointer.get();
    glm::vec3 current = pointer ? pointer->transform().position() : glm::vec3(0.0f);
    ::PlayerBall* playerBall = ball();
    // Once the ball is in its hole the pointer stays where it was, and the caller gets that
    // resting position.
    if (!playerBall || !pointer || playerBall->IsEnterHole) return current;
    glm::vec3 b = playerBall->transform().position();
    // The curve is read with |x| and the sign is put back afterwards, so both sides of the road
    // behave alike: if it maps 4 to 3, a ball at x = −4 places the pointer at −3.
    float a = GameConfig ? GameConfig->CameraPointerCurve.evaluate(std::fabs(b.x)) : std::fabs(b.x);
    float sign = b.x >= 0.0f ? 1.0f : -1.0f;
    glm::vec3 placed(a * sign, current.y, b.z);
    pointer->transform().setPosition(placed);
    if (engine::GameObject* fall = CameraPointerFallDead.get()) {
        // The fall target stops at this height while the ball sinks on: with a minimum of −3, a
        // ball at −5 gives −3. Without a config the ball's own height is used, which means no
        // limit.
        float minY = GameConfig ? GameConfig->FallDeadCameraMinY : b.y;
        fall->transform().setPosition({b.x, std::max(b.y, minY), b.z});
    }
    return placed;
}

void GamePlay::onUpdate() {
    if (!Level) return;
    glm::vec3 target = UpdateCameraPointer();
    if (engine::GameObject* sea = SeaRoot.get()) {
        glm::vec3 p = sea->transform().position();
        float offset = GameConfig ? GameConfig->SeaRootOffsetZ : 0.0f;
        // Follows along z and keeps x and y: an offset of −1 and a target at z = 50 put the sea at
        // 49.
        sea->transform().setPosition({p.x, p.y, target.z + offset});
    }
}

void GamePlay::DespawnAllPoolItems() {
    // Dead references go first, because the loop and the second sweep use each item without
    // testing it.
    std::erase_if(PooledItems, [](const engine::ComponentRef<PooledItem>& item) { return !item; });
    for (const engine::ComponentRef<PooledItem>& item : PooledItems) {
        if (!item->IsDespawned) item->Despawn();
    }
    std::erase_if(PooledItems, [](const engine::ComponentRef<PooledItem>& item) { return item->IsDespawned; });
}

// Presses

void GamePlay::OnPointerDown(const engine::PointerEvent& eventData) {
    // The first pointer owns the press; further ones are ignored until it is released.
    if (m_isPressed) return;
    m_isPressed = false;
    if (!IsStageReady || gameState != GameState::Gaming) return;
    m_touchId = eventData.pointerId;
    m_startScreenPos = eventData.position;
    if (!m_startRun) m_startRun = true;
    m_isPressed = true;
    if (::PlayerBall* playerBall = ball()) playerBall->OnPress();
}

void GamePlay::OnPointerUp(const engine::PointerEvent& eventData) {
    // While a press is held, the release of another pointer must not end it.
    if (m_isPressed && eventData.pointerId != m_touchId) return;
    m_isPressed = false;
    IsHolding = false;
}

void GamePlay::Bind(engine::TypeRegistry& registry) {
    // Play is overloaded, and the cast registers the version without a level number.
    registry.component<GamePlay>("GamePlay")
        .field("GameConfig", &GamePlay::GameConfig)
        .field("GameCamera", &GamePlay::GameCamera)
        .field("CMDefault", &GamePlay::CMDefault)
        .field("CMFallDead", &GamePlay::CMFallDead)
        .field("CMImpulseSource", &GamePlay::CMImpulseSource)
        .field("CameraPointer", &GamePlay::CameraPointer)
        .field("CameraPointerFallDead", &GamePlay::CameraPointerFallDead)
        .field("SeaRoot", &GamePlay::SeaRoot)
        .field("Water", &GamePlay::Water)
        .field("ResultParticle", &GamePlay::ResultParticle)
        .operation("ResetoreDampling", &GamePlay::ResetoreDampling)
        .operation("Restart", &GamePlay::Restart)
        .operation("RestartRun", &GamePlay::RestartRun)
        .operation("NextLevel", &GamePlay::NextLevel)
        .operation("Play", static_cast<void (GamePlay::*)()>(&GamePlay::Play))
        .operation("Revive", &GamePlay::Revive)
        .operation("EnterHallState", &GamePlay::EnterHallState)
        .operation("EnterGameState", &GamePlay::EnterGameState)
        .operation("GameSuccess", &GamePlay::GameSuccess)
        .operation("GameFail", &GamePlay::GameFail)
        .operation("SetDefaultCamera", &GamePlay::SetDefaultCamera)
        .operation("SetFallDeadCamera", &GamePlay::SetFallDeadCamera)
        .operation("ShowCoinReward", &GamePlay::ShowCoinReward)
        .operation("CloseCoinReward", &GamePlay::CloseCoinReward)
        .operation("ShowSkinReward", &GamePlay::ShowSkinReward)
        .operation("CloseSkinReward", &GamePlay::CloseSkinReward);
}
