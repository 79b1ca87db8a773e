/*
 * Loads, unloads and searches scenes held in one global state. A load, either queued by
 * LoadScene() and drained by ApplyPendingLoads() or done at once, runs a registered builder
 * against a fresh Scene that is active meanwhile, then wakes the objects and raises the event.
 * Each scene owns its objects in a flat list, children included, so moving a hierarchy hands over
 * every object singly through Release() and Adopt(). Teardown destroys the objects first, while
 * their scene still exists.
 */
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
    // This scene and the default one live outside `loaded`, so name lookup, LoadedScenes() and
    // UnloadScene() do not reach them.
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> defaultScene;
    // Not owned; null makes GetActiveScene() fall back to the default scene.
    Scene* active = nullptr;
    std::vector<PendingLoad> pending;
    Event<Scene&, LoadSceneMode> loadedEvent;
    Event<Scene&> unloadedEvent;
};

SceneState& SceneGlobals() {
    static SceneState state;
    return state;
}

// Runs every object's teardown hooks, then frees the lot.
void DestroyAllObjects(Scene& scene) {
    // GetRootGameObjects() returns a copy, so the scene's own list may shrink during the loop.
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
    SceneGlobals().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return SceneGlobals().builders.count(name) > 0;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered.");
        return false;
    }
    SceneGlobals().pending.push_back({name, mode});
    return true;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto it = SceneGlobals().builders.find(name);
    if (it == SceneGlobals().builders.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered.");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Unloading the front by name removes that very scene even when names repeat, since the
        // search also starts at the front.
        while (!SceneGlobals().loaded.empty())
            UnloadScene(SceneGlobals().loaded.front()->name());
        if (SceneGlobals().defaultScene) DestroyAllObjects(*SceneGlobals().defaultScene);
    }
    SceneGlobals().loaded.push_back(std::make_unique<Scene>(name));
    Scene* scene = SceneGlobals().loaded.back().get();
    Scene* previousActive = SceneGlobals().active;
    // New objects of the builder go into the new scene.
    SceneGlobals().active = scene;
    Lifecycle::BeginBuild();
    Builder builder = it->second;
    builder(*scene);
    Lifecycle::EndBuild();
    // Awake hooks have run inside EndBuild() by now, so they still see isLoaded() as false.
    scene->loaded_ = true;
    // An additive load gives the active role back; with no active scene before, the new one keeps
    // it.
    if (mode == LoadSceneMode::Additive && previousActive) SceneGlobals().active = previousActive;
    Log::Info("Scene loaded: " + name);
    SceneGlobals().loadedEvent.Raise(*scene, mode);
    return scene;
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto& loaded = SceneGlobals().loaded;
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s->name() == name; });
    if (it == loaded.end()) {
        Log::Warning("Scene '" + name + "' is not loaded; nothing to unload.");
        return false;
    }
    Scene* scene = it->get();
    DestroyAllObjects(*scene);
    scene->loaded_ = false;
    // Subscribers get a scene that is already emptied and marked unloaded but still listed.
    SceneGlobals().unloadedEvent.Raise(*scene);
    // The list may have changed during the hooks; find the scene again.
    it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> doomed = std::move(*it);
    loaded.erase(it);
    // Done before doomed frees the scene at return, so active does not outlive it: with A active
    // and B remaining, B takes over.
    if (SceneGlobals().active == scene) SceneGlobals().active = loaded.empty() ? nullptr : loaded.front().get();
    return true;
}

Scene* SceneManager::GetActiveScene() {
    if (SceneGlobals().active) return SceneGlobals().active;
    return &DefaultScene();
}

void SceneManager::SetActiveScene(Scene* scene) {
    SceneGlobals().active = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : SceneGlobals().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::PersistentScene() {
    // Created on first use and marked loaded at once, since no builder fills it.
    if (!SceneGlobals().persistent) {
        SceneGlobals().persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        SceneGlobals().persistent->loaded_ = true;
    }
    return *SceneGlobals().persistent;
}

Scene& SceneManager::DefaultScene() {
    if (!SceneGlobals().defaultScene) {
        SceneGlobals().defaultScene = std::make_unique<Scene>("Untitled");
        SceneGlobals().defaultScene->loaded_ = true;
    }
    return *SceneGlobals().defaultScene;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (auto& s : SceneGlobals().loaded)
        scenes.push_back(s.get());
    return scenes;
}

// Visits the persistent scene, then the default one, then the loaded ones in load order. Sizes are
// read anew on each pass, so objects added to a scene during its visit are visited too.
void SceneManager::ForEachObject(const std::function<void(GameObject&)>& visit) {
    auto visitScene = [&](Scene* scene) {
        if (!scene) return;
        // Index loop: a visitor may create objects.
        for (size_t i = 0; i < scene->objects_.size(); ++i)
            visit(*scene->objects_[i]);
    };
    visitScene(SceneGlobals().persistent.get());
    visitScene(SceneGlobals().defaultScene.get());
    for (size_t i = 0; i < SceneGlobals().loaded.size(); ++i)
        visitScene(SceneGlobals().loaded[i].get());
}

void SceneManager::MoveToScene(GameObject* object, Scene& target) {
    Scene* source = object->scene();
    if (!source || source == &target) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Children are pushed before their parent moves. For A with children B and C the order is
        // A, C, B; parent links stay as they are.
        for (Transform* child : go->transform().children())
            stack.push_back(&child->gameObject());
        Scene* from = go->scene();
        if (from && from != &target) target.Adopt(from->Release(go));
    }
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return SceneGlobals().loadedEvent;
}
Event<Scene&>& SceneManager::sceneUnloaded() {
    return SceneGlobals().unloadedEvent;
}

void SceneManager::ApplyPendingLoads() {
    std::vector<PendingLoad> pending;
    // The swap empties the queue first, so a load requested by a builder or hook waits for the
    // next call instead of changing the list being walked.
    pending.swap(SceneGlobals().pending);
    for (auto& load : pending)
        LoadSceneNow(load.name, load.mode);
}

void SceneManager::Reset() {
    SceneGlobals().pending.clear();
    while (!SceneGlobals().loaded.empty()) {
        // Scenes go in reverse load order, each off the list before its objects die, so their
        // hooks no longer find it by name. No unload event is raised.
        std::unique_ptr<Scene> scene = std::move(SceneGlobals().loaded.back());
        SceneGlobals().loaded.pop_back();
        DestroyAllObjects(*scene);
    }
    if (SceneGlobals().defaultScene) DestroyAllObjects(*SceneGlobals().defaultScene);
    if (SceneGlobals().persistent) DestroyAllObjects(*SceneGlobals().persistent);
    SceneGlobals().active = nullptr;
    // Subscribers belong to the run being torn down.
    SceneGlobals().loadedEvent.Clear();
    SceneGlobals().unloadedEvent.Clear();
}

} // namespace portolan
