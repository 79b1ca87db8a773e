/*
 * Builds game objects, tracks whether they are active, finds them by name or tag and passes
 * destruction on to Lifecycle. A scene owns each object made by Create, and the object owns its
 * components, so the raw pointers handed out are borrowed. An object counts as active only if it
 * and all its ancestors are; Lifecycle hears of a change in that combined state, not of each flag.
 * The Destroy functions queue their work, while the DestroyImmediate ones have it done at once.
 */
#include "platform/core/game_object.h"

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace portolan {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order; the Transform (first) last.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    // A child joins its parent's scene, which need not be the active one.
    Scene* scene = parent ? parent->gameObject().scene() : SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject* raw = object.get();
    scene->Adopt(std::move(object));
    // The Transform has to be the first component, because the destructor relies on its place to
    // remove it last.
    raw->transform_ = raw->AddComponent<Transform>();
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

bool GameObject::activeInHierarchy() const {
    // Walks up to the root and stops at the first inactive object.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    bool nowActive = activeInHierarchy();
    // Switching on a child under an inactive parent changes its own flag, but the combined state
    // stays false, so no hooks run. They run when the parent is switched on.
    if (wasActive == nowActive || Lifecycle::Building()) return;
    if (nowActive)
        Lifecycle::HierarchyActivated(*this);
    else
        Lifecycle::HierarchyDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t hookMask) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hookMask_ = hookMask;
    components_.push_back(std::move(component));
    // A component added to an object already due for destruction shares its fate, and SendMessage
    // then skips it.
    if (destroyPending_) raw->destroyPending_ = true;
    Lifecycle::Attached(raw);
}

int GameObject::SendMessage(const std::string& method, const std::any& argument) {
    int called = 0;
    // Targets are gathered before the first call, because a called method may add or remove
    // components and so invalidate a loop over components_. Each reference is checked again just
    // before its turn, and the result counts the calls really made.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_)
        if (c->HasMethod(method)) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get(); c && !c->IsDestroyPending()) {
            c->CallMethod(method, argument);
            ++called;
        }
    return called;
}

GameObject* GameObject::Find(const std::string& name) {
    // The part before the first slash names the starting object, the rest is looked up below it:
    // "Port/Crane" finds an active "Port", then asks its Transform for "Crane". If that "Port" has
    // no active match, the search goes on with the next object of that name.
    size_t slash = name.find('/');
    std::string head = slash == std::string::npos ? name : name.substr(0, slash);
    GameObject* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& go) {
        // The visit cannot be stopped from in here, so testing found first keeps the earliest
        // match.
        if (found || go.destroyPending_ || !go.activeInHierarchy() || go.name_ != head) return;
        if (slash == std::string::npos) {
            found = &go;
        } else if (Transform* t = go.transform().Find(name.substr(slash + 1));
                   t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    SceneManager::ForEachObject([&](GameObject& go) {
        if (!go.destroyPending_ && go.activeInHierarchy() && go.tag_ == tag) found.push_back(&go);
    });
    return found;
}

void Destroy(GameObject* object, float delay) {
    if (!object) {
        Log::Warning("Destroy called on a missing object.");
        return;
    }
    // A negative delay counts as zero. The due time is absolute: a delay of 2 asked for at 10
    // falls due at 12.
    Lifecycle::QueueDestroy(object, Time::TimeSinceStart() + double(delay > 0 ? delay : 0));
}

void Destroy(Component* component) {
    if (!component) {
        Log::Warning("Destroy called on a missing component.");
        return;
    }
    Lifecycle::QueueDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object) {
        Log::Warning("DestroyImmediate called on a missing object.");
        return;
    }
    Lifecycle::DestroyNow(object);
}

void DestroyImmediate(Component* component) {
    if (!component) {
        Log::Warning("DestroyImmediate called on a missing component.");
        return;
    }
    Lifecycle::DestroyNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Whole hierarchies move between scenes, so a child passed in takes its root and everything
    // under it along.
    Transform* root = object->transform().root();
    if (root != &object->transform())
        Log::Warning("DontDestroyOnLoad applies to root objects; keeping the root of " + object->name());
    SceneManager::MoveToScene(&root->gameObject(), SceneManager::PersistentScene());
}

} // namespace portolan
