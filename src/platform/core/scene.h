#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace portolan {

class GameObject;

/// A loaded scene: owns its GameObjects.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Lifecycle;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool loaded_ = false;
};

enum class LoadSceneMode { Single, Additive };

/// Scenes by name. A scene is a builder registered under its name that fills the new scene with
/// objects. Loads requested during a frame happen at its end; LoadSceneNow loads at once.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    /// Queues a load for the end of the frame; unknown names log and do nothing.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(const std::string& name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    /// The scene that holds objects marked to survive scene loads.
    static Scene& PersistentScene();
    /// An empty scene for objects created before any load (and in tests).
    static Scene& DefaultScene();
    static std::vector<Scene*> LoadedScenes();
    static void ForEachObject(const std::function<void(GameObject&)>& visit);
    /// Moves an object with its whole subtree into `scene` (it becomes a root there if it was one).
    static void MoveToScene(GameObject* object, Scene& scene);

    /// Raised after a scene has been built and its objects awoken.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();

    /// Applies queued loads; called by the engine at the end of each frame.
    static void ApplyPendingLoads();
    /// Destroys every scene (persistent included), forgets pending loads and the scene-event subscribers;
    /// keeps the registered builders.
    static void Reset();
};

} // namespace portolan
