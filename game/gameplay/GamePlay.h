#pragma once
// The game controller: the one long-lived component of the main scene that runs the play. It owns
// the game state, loads and replaces the level, applies the visual theme of each group of five
// levels, moves the camera targets and the sea with the ball, takes the presses of the touch
// surface, and runs the two sequences that close a run: the success sequence (effects, an optional
// interstitial, the success screen, the profile's level number raised, the next level two seconds
// later) and the failure sequence (fall camera, sound, the same level again).
//
//   if (auto* play = GamePlay::Instance()) play->GameSuccess();

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerEvent.h"
#include "game/GameFramework/CallbackList.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/RunEvent.h"

namespace engine {
class Camera;
class CameraImpulseSource;
class MeshRenderer;
class ParticleSystem;
class Transform;
class VirtualCamera;
}  // namespace engine

class Level;
class LevelTable_LevelDatas;
class PlayerBall;
class PooledItem;

class GamePlay : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The live controller, or nullptr.
    static GamePlay* Instance() { return s_instance.get(); }
    /// The name of the main scene.
    static constexpr const char* MainSceneName = "Main";
    /// The run events the interface follows (RunEvent.h); each callback lives as long as its owner.
    static CallbackList<RunEvent>& RunEvents() { return s_runEvents; }

    // State of the play (read by the screens, the ball, the ads and analytics calls)
    GameState gameState = GameState::Hall;  // `GameState`; Hall on creation
    bool IsStageReady = false;      // the current level is loaded and takes presses (false from each reset for ~0.3 s)
    int CurrentLevel = 1;           // 1-based number of the level being played
    bool IsNewRecord = false;       // the run beat the stored best score
    int ResetCount = 0;             // presses of the run screen's reset button during this level
    int CoinCollected = 0;          // coins collected in the run; zeroed at each reset
    bool IsSkipping = false;        // set by the skip button before GameSuccess: a shorter success sequence, no ad
    bool m_ShowSkinReward = false;  // the skin-reward scene is open; the success sequence holds
    bool IsFallDead = false;        // the ball fell into the water; set by the ball before GameFail
    bool isRestart = false;         // the next load repeats the catalogue entry of the last one
    int realLevel = 0;              // 0-based catalogue index of the level loaded last
    bool IsHolding = false;         // public flag; the controller only clears it

    /// True in Gaming.
    bool IsGameState() const { return gameState == GameState::Gaming; }
    /// True in Hall or Gaming (not Result).
    bool IsPlaying() const { return gameState != GameState::Result; }
    /// A press on the touch surface is in progress.
    bool IsPressed() const { return m_isPressed; }
    /// Run score; the game only ever sets it to 0.
    int Score() const { return m_score; }
    /// Stores the score and shows it on the run screen.
    void SetScore(int score);
    /// Run progress 0..1, read by the result progress display.
    float Progress() const { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }

    // Level content
    std::shared_ptr<LevelTable_LevelDatas> LevelDatas;   // the level catalogue (shared asset)
    std::shared_ptr<LevelTable_LevelDatas> LevelDatasA;  // the same asset; the entry count is read here
    LevelData levelData;                                 // `LevelData`: copy of the loaded catalogue entry
    engine::ComponentRef<::Level> Level;                 // the live level instance; empty until the first load

    // Scene-set references
    engine::AssetRef<::GameConfig> GameConfig;  // tuning asset
    engine::ComponentRef<engine::Camera> GameCamera;
    engine::ComponentRef<engine::VirtualCamera> CMDefault;   // the run camera
    engine::ComponentRef<engine::VirtualCamera> CMFallDead;  // the water-fall camera
    engine::ComponentRef<engine::CameraImpulseSource> CMImpulseSource;
    engine::ObjectRef CameraPointer;                   // follow target of the run camera
    engine::ObjectRef CameraPointerFallDead;           // follow target of the water-fall camera
    engine::ObjectRef SeaRoot;                         // the sea, moved along the road with the ball
    engine::ComponentRef<engine::MeshRenderer> Water;  // its material follows the theme
    engine::ComponentRef<engine::ParticleSystem>
        ResultParticle;  // the win effect of the scene (unset: the pooled GameConfig.WinFx)

    /// Pooled effect items registered with the controller; emptied at each reset.
    std::vector<engine::ComponentRef<PooledItem>> PooledItems;

    // Runs (called through Instance() on the main thread)
    /// Starts a fresh run of the current level (the flag changes nothing).
    void ResetGame(bool isHall);
    /// Enters Gaming: run screen, time scale 1, progression analytics.
    void EnterGameState();
    /// Shows the hall: hall screen, state Hall, time scale 1; the run is held (holdRun) until the
    /// next reset or EnterGameState.
    void EnterHallState();
    /// ResetGame then EnterGameState (the fail screen's restart).
    void Restart();
    /// The run screen's reset control: Restart, unless the run has already ended (Result), whose
    /// closing sequence then goes on undisturbed.
    void RestartRun();
    /// ResetGame then EnterGameState (the success screen's next level).
    void NextLevel();
    /// ResetGame then EnterGameState.
    void Play();
    /// Plays the given level (1-based); the reset keeps this choice.
    void Play(int level);
    /// EnterGameState only: the level, ball and flags stay as they are.
    void Revive();
    /// Ends the run as won (ignored in Result).
    void GameSuccess();
    /// Ends the run as lost (ignored in Result).
    void GameFail();
    /// Enters Result and records a new best score (nothing when already in Result).
    void EnterResultState(bool isSucc);
    /// Chooses `level` (1-based) for the next reset instead of the profile's level number; the
    /// hall's level list and Play(int) use it.
    void ChooseLevel(int level);

    // Reward scenes
    void ShowCoinReward();
    void CloseCoinReward();
    void ShowSkinReward();
    void CloseSkinReward();

    // Hooks other screens call (no effect here)
    void OnOpenSettingScreen() {}
    void OnCloseSettingScreen() {}
    void OnCarSkinChanged(int /*v*/) {}

    // Cameras
    /// Run camera live (priority 10), water-fall camera 0.
    void SetDefaultCamera();
    /// Water-fall camera live.
    void SetFallDeadCamera();
    void SetRunCamera() {}
    void SetFinishCamera() {}
    void Shake() {}
    void ResetShake() {}
    /// A camera impulse at pos (world units) along dir, of strength GameConfig.ShakeForce.
    void Shake(const glm::vec3& pos, const glm::vec3& dir);
    /// Gives the run camera back its captured damping and switches the water-fall camera on.
    void ResetoreDampling();
    /// Moves both camera targets with the ball; returns the run camera target's position.
    glm::vec3 UpdateCameraPointer();
    /// Despawns the pooled items registered with the controller: entries that are gone are
    /// dropped, the others not yet despawned are despawned, then the despawned ones are dropped.
    void DespawnAllPoolItems();

    // Presses of the touch surface
    void OnPointerDown(const engine::PointerEvent& eventData);
    void OnPointerUp(const engine::PointerEvent& eventData);
    void OnDrag(const engine::PointerEvent& eventData) { (void)eventData; }

    /// The theme index of level L (1-based): ((L − 1) / 5) mod 3.
    static int ThemeIndexOf(int level);

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void setState(GameState state);
    /// Tells the run-event subscribers about `kind`, with the run's current values.
    void raise(RunEventKind kind);
    bool ResetTheme();
    engine::Routine ResetGameCo();
    /// Holds the level in play and the controller's own sequences (the hall), or lets them go.
    void holdRun(bool held);
    engine::Routine LoadLevel();
    engine::Routine GameSuccessCo();
    engine::Routine GameFailCo();
    void stopResultParticle();
    int chooseCatalogueIndex();
    /// The level's player ball, or nullptr.
    ::PlayerBall* ball() const;

    static inline engine::ComponentRef<GamePlay> s_instance;
    static inline CallbackList<RunEvent> s_runEvents;

    int m_score = 0;
    float m_progress = 0.0f;
    int m_lastBgIndex = 0;
    bool m_startRun = false;
    bool m_isPressed = false;
    int m_touchId = -1000;
    glm::vec2 m_startScreenPos{0.0f};
    float m_xDamping = 0.0f, m_yDamping = 0.0f, m_zDamping = 0.0f, m_yawDamping = 0.0f;
    int m_chosenLevel = 0;  // a level chosen for the next reset (0: take the profile's level)
    int m_resetSerial = 0;  // resets so far: a closing sequence sees whether one came meanwhile
    bool m_isDuplicate = false;
};
