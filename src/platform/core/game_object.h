#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace portolan {

class Scene;

/// A node of a scene: name, layer, tag, active flag, an ordered list of components (the first is
/// always its Transform) and, through the Transform, its children. Scenes own GameObjects; everyone
/// else holds a Ref.
class GameObject final : public Object {
public:
    /// Creates an object in the active scene, or under `parent` (in the parent's scene).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HookMaskOf<T>());
        return raw;
    }
    /// First component of type T or a subclass, or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        return found;
    }
    /// Searches this object, then its children depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named method on every component that registered it. Returns how many were called.
    int SendMessage(const std::string& method, const std::any& argument = {});

    /// Finds an active object by name across loaded scenes; nullptr when there is none.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Engine;
    friend class Lifecycle;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component, uint32_t hookMask);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys at the end of the frame: hooks stop at once, OnDisable/OnDestroy run at the flush,
/// children first, and then handles turn false. Destroying twice is harmless.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
/// Destroys now, inside the call.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
/// Keeps the object (a root) across single scene loads.
void DontDestroyOnLoad(GameObject* object);

/// Every live, active component of type T (or subclass) in the loaded scenes.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

} // namespace portolan

#include "platform/core/scene.h"

namespace portolan {

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    SceneManager::ForEachObject([&](GameObject& go) {
        if (go.IsDestroyPending() || (!includeInactive && !go.activeInHierarchy())) return;
        for (const auto& c : go.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) found.push_back(t);
    });
    return found;
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    T* result = nullptr;
    SceneManager::ForEachObject([&](GameObject& go) {
        if (result || go.IsDestroyPending() || (!includeInactive && !go.activeInHierarchy())) return;
        for (const auto& c : go.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) {
                result = t;
                return;
            }
    });
    return result;
}

} // namespace portolan
