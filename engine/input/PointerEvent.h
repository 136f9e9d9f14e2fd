#pragma once
// What the user interface receives from the fingers: a press, a drag while pressed, a release.

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    enum class Kind { Press, Drag, Release };
    Kind kind = Kind::Press;
    int pointerId = 0;         // the finger's id
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner, y up
    glm::vec2 delta{0.0f};     // pixels moved since the last event of this finger
    glm::vec2 pressPosition{0.0f};
};

}  // namespace engine
