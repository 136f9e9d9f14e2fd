#pragma once
// A component whose rectangle can catch a finger (images, texts, touch surfaces, input blockers).

namespace engine {

class RaycastTarget {
public:
    virtual ~RaycastTarget() = default;
    /// Whether the element catches fingers over its rectangle right now.
    virtual bool takesPointer() const = 0;
};

}  // namespace engine
