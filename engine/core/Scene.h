#pragma once
// A loaded scene: a name and its root objects in hierarchy order.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class SceneLoadMode {
    Single,    // everything not marked to survive scene loads is destroyed
    Additive,  // on top of what is loaded
};

struct Scene {
    std::uint32_t id = 0;
    std::string name;
    bool persistent = false;  // the scene of objects that survive scene loads
    bool loaded = true;
    std::vector<GameObject*> roots;  // owned by the World; links cleared before objects die
};

}  // namespace engine
