#pragma once
// The result score display: the run score, the best score, and a new-record marker.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Text;
}

class ResultScoreUI : public engine::Component {
public:
    engine::ComponentRef<engine::Text> ScoreText;
    engine::ObjectRef NewRecord;
    engine::ComponentRef<engine::Text> BestScoreText;

    /// Shows the run score and either the best score or the new-record marker.
    void Refresh();
};
