#pragma once
// One cell of the hall's level list: the level's number, coloured and marked as passed, next to
// play, or not yet reached. A tap plays the level through the hall.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Text;
}

class LevelItem : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::Color LevelTextColorUnlock = engine::Color::white();
    engine::Color LevelTextColorLock = engine::Color::white();
    engine::ComponentRef<engine::Text> LevelText;
    engine::ObjectRef UnlockStatus;  // a passed level
    engine::ObjectRef NewStatus;     // the level to play next
    engine::ObjectRef LockStatus;    // a level not yet reached

    /// Shows level lv against the profile's level.
    void Reset(int lv);
    /// Hands the cell's level to the hall around it.
    void OnClick();
    int Level() const { return m_level; }

private:
    int m_level = 0;
};
