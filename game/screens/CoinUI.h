#pragma once
// The coin counter: shows the profile's coin balance and follows every change of it, from its
// first frame until it is destroyed. Its label widens with the number of digits (160 canvas units
// for one digit, 20 more for each further one), so that a long balance never spills out of it.
// Coin flights aim at its icon.
//
//   counter->SetNum(GGame::Game::User().Coins.Value());

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class CoinUI : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Animation> Icon;  // the icon's animation; coins fly to its object
    engine::ComponentRef<engine::Animation> Num;   // the number's animation
    engine::ComponentRef<engine::Text> CoinNum;    // the balance label

    /// Width of the label for a number of `characters` characters, canvas units.
    static float LabelWidth(int characters);

    /// Shows `num` in decimal and sizes the label to it (height unchanged).
    void SetNum(int num);
    /// Plays the number's animation from its start.
    void PlayNumAnim();
    /// Stops the number's animation, puts it back at its start and switches it off.
    void StopNumAnim();
    void PlayIconAnim() {}
    void StopIconAnim() {}

protected:
    void onStart() override;
    void onDestroy() override;

private:
    bool m_subscribed = false;
};
