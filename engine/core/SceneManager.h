#pragma once
// Loads scenes from "Scene/<name>" as the only scene or on top of the loaded ones, unloads them on
// request, and tells subscribers. Objects of a scene that is replaced or unloaded are destroyed
// at the end of the frame, like every destruction.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class World;

class SceneManager {
public:
    using LoadedListener = std::function<void(Scene&, SceneLoadMode)>;
    using UnloadedListener = std::function<void(Scene&)>;

    explicit SceneManager(World& world) : m_world(world) {}

    /// Loads the scene file "Scene/<name>". A Single load makes it the active scene (where new
    /// root objects go); an Additive one leaves the active scene as it was, unless there was none
    /// loaded. nullptr (logged) when the file is missing or broken; then nothing is unloaded either.
    Scene* load(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
    /// Unloads a loaded scene by name; false when there is none.
    bool unload(std::string_view name);
    Scene* find(std::string_view name) const;
    Scene* active() const;
    /// Loaded scenes, the survivors' scene excluded, in load order.
    std::vector<Scene*> loaded() const;

    int addLoadedListener(LoadedListener listener);
    int addUnloadedListener(UnloadedListener listener);
    void removeListener(int id);

private:
    void unloadScene(Scene& scene);

    World& m_world;
    std::vector<std::pair<int, LoadedListener>> m_loaded;
    std::vector<std::pair<int, UnloadedListener>> m_unloaded;
    int m_nextListener = 1;
};

}  // namespace engine
