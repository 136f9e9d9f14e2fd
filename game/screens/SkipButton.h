#pragma once
// The skip-by-video button of the run screen: shown only while a rewarded video for skipping is
// ready (polled every half second of game time in Gaming, from level StartShowLevel on); a press
// shows the video and, when it is watched to the end, the level counts as won.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class SkipButton : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ObjectRef Button;       // the visible button
    bool EnableSkip = false;        // master switch; while false polling never changes the button
    int StartShowLevel = 3;         // first level on which the button may show
    engine::ObjectRef ResetButton;  // the reset button beside it: centred while the skip button is hidden

    /// The button's press.
    void OnClickSkip();
    /// Switches the button off.
    void Hide();
    /// Shows the button exactly when the level allows it and a video is ready.
    void UpdateSkipButton();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    /// The reset button beside a shown skip button, alone in the middle otherwise.
    void placeResetButton();

    float m_resetX = 0.0f;              // the reset button's place beside the skip button, canvas units
    double m_lastClickSkipTime = 0.0;   // game seconds
    double m_lastCheckVideoTime = 0.0;  // game seconds
};
