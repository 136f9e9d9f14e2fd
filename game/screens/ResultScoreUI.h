#pragma once
// The result score display: the run score, the best score, and a new-record marker.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Text;
}

class ResultScoreUI : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ComponentRef<engine::Text> ScoreText;
    engine::ObjectRef NewRecord;
    engine::ComponentRef<engine::Text> BestScoreText;

    /// Shows the run score and either the best score or the new-record marker.
    void Refresh();
};
