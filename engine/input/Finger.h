#pragma once
// One finger on the screen: a touch, or the mouse while its left button is held. Positions are
// in pixels from the bottom-left corner of the picture, y up (as Camera's screen positions).

#include <glm/glm.hpp>

namespace engine {

struct Finger {
    int id = 0;  // the mouse is finger 0; touches count from 1
    bool isMouse = false;
    glm::vec2 startPosition{0.0f};     // where it went down
    glm::vec2 previousPosition{0.0f};  // at the start of the previous frame
    glm::vec2 stepPosition{0.0f};      // at the end of the previous physics step (or where it went down)
    glm::vec2 position{0.0f};          // now
    bool startedOverUi = false;        // it went down on an interactable user-interface element
    float age = 0.0f;                  // real seconds since it went down
    bool lifted = false;               // it came up this frame (only in liftedFingers())

    /// Pixels moved since the previous frame.
    glm::vec2 screenDelta() const { return position - previousPosition; }
    /// Pixels moved since the previous physics step: what steering inside a step uses, so that
    /// the same drag moves things by the same amount at any frame rate.
    glm::vec2 stepDelta() const { return position - stepPosition; }
};

}  // namespace engine
