#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> defaultScene;
    Scene* active = nullptr;
    std::vector<PendingLoad> pending;
    Event<Scene&, LoadSceneMode> loadedEvent;
    Event<Scene&> unloadedEvent;
};

SceneState& S() {
    static SceneState state;
    return state;
}

// Runs every object's teardown hooks, then frees the lot.
void DestroyAllObjects(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        Lifecycle::DestroyNow(root);
}

} // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : objects_)
        if (!go->transform().parent()) roots.push_back(go.get());
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it)
        if (it->get() == object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            objects_.erase(it);
            owned->scene_ = nullptr;
            return owned;
        }
    return nullptr;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return S().builders.count(name) > 0;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered.");
        return false;
    }
    S().pending.push_back({name, mode});
    return true;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered.");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        while (!S().loaded.empty())
            UnloadScene(S().loaded.front()->name());
        if (S().defaultScene) DestroyAllObjects(*S().defaultScene);
    }
    S().loaded.push_back(std::make_unique<Scene>(name));
    Scene* scene = S().loaded.back().get();
    Scene* previousActive = S().active;
    // New objects of the builder go into the new scene.
    S().active = scene;
    Lifecycle::BeginBuild();
    Builder builder = it->second;
    builder(*scene);
    Lifecycle::EndBuild();
    scene->loaded_ = true;
    if (mode == LoadSceneMode::Additive && previousActive) S().active = previousActive;
    Log::Info("Scene loaded: " + name);
    S().loadedEvent.Raise(*scene, mode);
    return scene;
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto& loaded = S().loaded;
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s->name() == name; });
    if (it == loaded.end()) {
        Log::Warning("Scene '" + name + "' is not loaded; nothing to unload.");
        return false;
    }
    Scene* scene = it->get();
    DestroyAllObjects(*scene);
    scene->loaded_ = false;
    S().unloadedEvent.Raise(*scene);
    // The list may have changed during the hooks; find the scene again.
    it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> doomed = std::move(*it);
    loaded.erase(it);
    if (S().active == scene) S().active = loaded.empty() ? nullptr : loaded.front().get();
    return true;
}

Scene* SceneManager::GetActiveScene() {
    if (S().active) return S().active;
    return &DefaultScene();
}

void SceneManager::SetActiveScene(Scene* scene) {
    S().active = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : S().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::PersistentScene() {
    if (!S().persistent) {
        S().persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        S().persistent->loaded_ = true;
    }
    return *S().persistent;
}

Scene& SceneManager::DefaultScene() {
    if (!S().defaultScene) {
        S().defaultScene = std::make_unique<Scene>("Untitled");
        S().defaultScene->loaded_ = true;
    }
    return *S().defaultScene;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (auto& s : S().loaded)
        scenes.push_back(s.get());
    return scenes;
}

void SceneManager::ForEachObject(const std::function<void(GameObject&)>& visit) {
    auto visitScene = [&](Scene* scene) {
        if (!scene) return;
        // Index loop: a visitor may create objects.
        for (size_t i = 0; i < scene->objects_.size(); ++i)
            visit(*scene->objects_[i]);
    };
    visitScene(S().persistent.get());
    visitScene(S().defaultScene.get());
    for (size_t i = 0; i < S().loaded.size(); ++i)
        visitScene(S().loaded[i].get());
}

void SceneManager::MoveToScene(GameObject* object, Scene& target) {
    Scene* source = object->scene();
    if (!source || source == &target) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (Transform* child : go->transform().children())
            stack.push_back(&child->gameObject());
        Scene* from = go->scene();
        if (from && from != &target) target.Adopt(from->Release(go));
    }
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return S().loadedEvent;
}
Event<Scene&>& SceneManager::sceneUnloaded() {
    return S().unloadedEvent;
}

void SceneManager::ApplyPendingLoads() {
    std::vector<PendingLoad> pending;
    pending.swap(S().pending);
    for (auto& load : pending)
        LoadSceneNow(load.name, load.mode);
}

void SceneManager::Reset() {
    S().pending.clear();
    while (!S().loaded.empty()) {
        std::unique_ptr<Scene> scene = std::move(S().loaded.back());
        S().loaded.pop_back();
        DestroyAllObjects(*scene);
    }
    if (S().defaultScene) DestroyAllObjects(*S().defaultScene);
    if (S().persistent) DestroyAllObjects(*S().persistent);
    S().active = nullptr;
    // Subscribers belong to the run being torn down.
    S().loadedEvent.Clear();
    S().unloadedEvent.Clear();
}

} // namespace portolan
