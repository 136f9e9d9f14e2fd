#pragma once
// A level progress bar: the current and next level numbers, a filled bar, and the result texts
// ("Level n cleared!" or "p% completed").

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ProgressUI : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Text> CurrLevelNum1, CurrLevelNum2, NextLevelNum1, NextLevelNum2;
    engine::ComponentRef<engine::Image> ProgressBar;  // a filled image
    glm::vec2 ProgressBarRange{0.0f, 1.0f};           // fill amount at progress 0 and at progress 1
    engine::ComponentRef<engine::Text> CompletedText, CleardText;

    /// Current-level texts show lv, next-level texts lv + 1.
    void SetLevel(int lv);
    /// The bar's fill for progress p (clamped to 0..1).
    void SetProgresss(float p);
    /// Level, progress and the text of a won or lost run.
    void RefreshResultUI(bool succ);
};
