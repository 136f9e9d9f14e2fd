#pragma once
// What the controller tells the interface about a run. The controller raises these through
// GamePlay::RunEvents() at the moments the interface has to follow, and the screen manager
// (game/screens/UIManager) subscribes and does the screen work: the controller includes no screen.
//
//   GamePlay::RunEvents().AddListener(this, [this](const RunEvent& e) { Follow(e); });

/// The moments of a run that the interface follows, in the order a run raises them.
enum class RunEventKind {
    Started,         // the controller's first frame, before the first level loads
    ScoreChanged,    // the run score was set (score)
    LevelLoaded,     // a level finished loading: the loading cover goes
    GameEntered,     // the run is entered (level, progress, score)
    HallEntered,     // the hall is entered (level, progress, score)
    ResultEntered,   // the run ended through EnterResultState
    SuccessStarted,  // the success sequence begins: the run screen goes
    SuccessShown,    // the success sequence reached its screen
    RewardOpened,    // a reward scene was loaded on top: the interface hides
    RewardClosed,    // the reward scene is closing: the interface shows again
};

/// One run event with the run's values at that moment.
struct RunEvent {
    RunEventKind kind = RunEventKind::Started;
    int level = 0;          // 1-based number of the level being played
    float progress = 0.0f;  // run progress 0..1
    int score = 0;          // run score
};
