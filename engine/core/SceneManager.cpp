/*
 * Loading and unloading work on the World's scene list; the manager itself stores only listeners
 * and their id counter. A load creates the new scene, fills it from the file and then notifies
 * listeners. Single loads and unload() both go through unloadScene(), which clears the loaded flag
 * at once, so find() and loaded() test that flag rather than mere presence in the list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TemplateInstantiator.h"
#include "engine/core/World.h"

namespace engine {

Scene* SceneManager::load(std::string_view name, SceneLoadMode mode) {
    std::string path = "Scene/" + std::string(name);
    if (!m_world.assets().loadJson(path)) {
        Log::error("scene not loaded: " + std::string(name));
        return nullptr;
    }
    if (mode == SceneLoadMode::Single) {
        for (Scene* s : loaded())
            unloadScene(*s);
    }
    // A scene on top leaves the active scene as it was: what the main scene's code creates while
    // the scene is open stays the main scene's and outlives the scene's unloading.
    Scene* before = m_world.activeScene();
    Scene& scene = m_world.createScene(std::string(name));
    // Active before building, so root objects that creation hooks make during instantiateScene()
    // land in this scene.
    m_world.setActiveScene(scene.id);
    TemplateInstantiator builder(m_world);
    builder.instantiateScene(path, scene);
    if (mode == SceneLoadMode::Additive && before && before->loaded && !before->persistent)
        m_world.setActiveScene(before->id);
    // Listeners may load or unload scenes themselves: call a copy.
    auto listeners = m_loaded;
    for (auto& [id, f] : listeners)
        f(scene, mode);
    return &scene;
}

bool SceneManager::unload(std::string_view name) {
    Scene* s = find(name);
    if (!s) return false;
    unloadScene(*s);
    // With A, B and C loaded and C active, unloading C activates B; unloading A leaves C active.
    // When nothing remains, the active scene is not changed.
    if (m_world.activeScene() == s || !m_world.activeScene() || !m_world.activeScene()->loaded) {
        std::vector<Scene*> rest = loaded();
        if (!rest.empty()) m_world.setActiveScene(rest.back()->id);
    }
    return true;
}

void SceneManager::unloadScene(Scene& scene) {
    scene.loaded = false;
    m_world.structureChanged();
    for (GameObject* root : scene.roots)
        m_world.destroy(root);
    // Iterating a copy lets a listener add or remove listeners; one removed midway is still called
    // this time.
    auto listeners = m_unloaded;
    for (auto& [id, f] : listeners)
        f(scene);
}

Scene* SceneManager::find(std::string_view name) const {
    for (const auto& s : m_world.sceneList()) {
        if (s->loaded && !s->persistent && s->name == name) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::active() const { return m_world.activeScene(); }

std::vector<Scene*> SceneManager::loaded() const {
    std::vector<Scene*> out;
    for (const auto& s : m_world.sceneList()) {
        if (s->loaded && !s->persistent) out.push_back(s.get());
    }
    return out;
}

int SceneManager::addLoadedListener(LoadedListener listener) {
    // Both lists draw ids from one counter, so removeListener() can search both without hitting an
    // unrelated listener.
    m_loaded.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

int SceneManager::addUnloadedListener(UnloadedListener listener) {
    m_unloaded.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void SceneManager::removeListener(int id) {
    std::erase_if(m_loaded, [id](const auto& p) { return p.first == id; });
    std::erase_if(m_unloaded, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
