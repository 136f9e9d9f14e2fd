#pragma once
// The success pop-up: names the level just won and offers the next level, which may first show an
// interstitial. The game controller goes on to the next level by itself two seconds after it
// opened this screen.

#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/screens/UISingletonScreen.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class SuccScreen : public UISingletonScreen<SuccScreen> {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set (only LevelText and TouchMask are used)
    engine::ComponentRef<engine::Text> LevelText;
    std::vector<std::string> SuccTexts;
    engine::ComponentRef<engine::Image> Emoji;
    engine::ObjectRef TouchMask;  // input blocker during a coin flight

    /// The next-level button: an interstitial first when the rules allow it, then NextLevel.
    void ClickNextLevel();
    /// Plays the profile's current level (now the next one).
    void NextLevel();
    /// The end of a coin flight: input back, then the next level.
    void CoinFlyEnd();
    void ClickVideo() {}

protected:
    void onStart() override;
};
