/*
 * Drives components through Awake, OnEnable, Start, the per-frame hooks, OnDisable and OnDestroy,
 * with the bookkeeping in one shared static state. A new component enters through Attached; Enable
 * then puts it into the hook lists its mask asks for and into the start queue, and list calls
 * reach it only after RunPendingStarts has started it. Disable blanks its list entries, and
 * CompactLists closes the holes between list runs. Destruction first sets pending flags, which
 * stop those calls at once; FlushDestroyed later runs the final hooks and frees the memory.
 */
#include "platform/core/lifecycle.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace portolan {
namespace {

struct LifecycleState {
    // These are raw pointers, so Disable must blank an entry before its component is freed.
    std::vector<Component*> lists[3];
    bool listDirty[3] = {false, false, false};
    std::vector<Ref<Component>> startQueue;
    int buildDepth = 0;
    std::vector<Ref<Component>> builtComponents;
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    // Objects waiting here are not marked pending yet, so their hooks keep running until a flush
    // finds them due.
    std::vector<TimedDestroy> timedDestroys;
    std::vector<Ref<GameObject>> objectQueue;
    std::vector<Ref<Component>> componentQueue;
};

LifecycleState& LifecycleGlobals() {
    static LifecycleState state;
    return state;
}

// Indexed like Lifecycle::List; both must keep the same order, or components land in the wrong
// list.
constexpr HookMask kListHooks[3] = {HookUpdate, HookFixedUpdate, HookLateUpdate};

} // namespace

// Component internals are reached through this friend-only accessor.
class ComponentLists {
public:
    static bool& Awoken(Component* c) { return c->awoken_; }
    static bool& Started(Component* c) { return c->started_; }
    static bool& EnabledCalled(Component* c) { return c->enabledCalled_; }
    static bool& DestroyPending(Component* c) { return c->destroyPending_; }
    static bool& Destroyed(Component* c) { return c->destroyed_; }
    static int& Slot(Component* c, int list) { return c->listSlots_[list]; }
    // Serves as a flag here: 1 while queued for Start, -1 once taken out.
    static int& StartSlot(Component* c) { return c->startSlot_; }
};
using CL = ComponentLists;

// During a build the component is only noted, and EndBuild passes it here again. Under an inactive
// object nothing runs; HierarchyActivated makes up for it later.
void Lifecycle::Attached(Component* c) {
    if (LifecycleGlobals().buildDepth > 0) {
        LifecycleGlobals().builtComponents.emplace_back(c);
        return;
    }
    if (!c->gameObject().activeInHierarchy()) return;
    Ref<Component> alive(c);
    if (!CL::Awoken(c)) {
        CL::Awoken(c) = true;
        c->Awake();
    }
    // Awake may have destroyed, disabled or deactivated the component, so everything is checked
    // again before Enable.
    if (alive && c->enabled() && !CL::DestroyPending(c) && c->gameObject().activeInHierarchy()) Enable(c);
}

void Lifecycle::Enable(Component* c) {
    if (CL::EnabledCalled(c) || CL::Destroyed(c)) return;
    // Set before OnEnable runs, so a nested call to Enable returns early and does not repeat the
    // hook.
    CL::EnabledCalled(c) = true;
    for (int i = 0; i < 3; ++i) {
        if ((c->hookMask() & kListHooks[i]) && CL::Slot(c, i) < 0) {
            CL::Slot(c, i) = int(LifecycleGlobals().lists[i].size());
            LifecycleGlobals().lists[i].push_back(c);
        }
    }
    if (!CL::Started(c) && CL::StartSlot(c) < 0) {
        CL::StartSlot(c) = 1;
        LifecycleGlobals().startQueue.emplace_back(c);
    }
    c->OnEnable();
}

void Lifecycle::Disable(Component* c) {
    if (!CL::EnabledCalled(c)) return;
    CL::EnabledCalled(c) = false;
    for (int i = 0; i < 3; ++i) {
        int& slot = CL::Slot(c, i);
        if (slot >= 0) {
            // Blanked rather than erased: RunList may be walking this list, and erasing would
            // shift the slots of later components.
            LifecycleGlobals().lists[i][size_t(slot)] = nullptr;
            LifecycleGlobals().listDirty[i] = true;
            slot = -1;
        }
    }
    c->OnDisable();
}

// Goes parent first: the object's own components wake before its children's. Handles are tested
// again at each step because a hook may destroy what comes next.
void Lifecycle::HierarchyActivated(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Copy: hooks may add components.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.components())
        components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || CL::DestroyPending(c)) continue;
        if (!CL::Awoken(c)) {
            CL::Awoken(c) = true;
            c->Awake();
        }
        if (ref && c->enabled() && object.activeInHierarchy()) Enable(c);
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* t : object.transform().children())
        children.emplace_back(&t->gameObject());
    for (auto& child : children)
        if (child && child->activeSelf()) HierarchyActivated(*child);
}

// Goes children first, the reverse of activation, so a parent's OnDisable runs after those below
// it.
void Lifecycle::HierarchyDeactivated(GameObject& object) {
    std::vector<Ref<GameObject>> children;
    for (Transform* t : object.transform().children())
        children.emplace_back(&t->gameObject());
    for (auto& child : children)
        if (child) HierarchyDeactivated(*child);
    for (const auto& c : object.components())
        Disable(c.get());
}

void Lifecycle::BeginBuild() {
    ++LifecycleGlobals().buildDepth;
}

// Only the end of the outermost build releases the noted components, so no Awake among them runs
// before all are attached.
void Lifecycle::EndBuild() {
    if (--LifecycleGlobals().buildDepth > 0) return;
    std::vector<Ref<Component>> built;
    built.swap(LifecycleGlobals().builtComponents);
    for (auto& ref : built)
        if (Component* c = ref.Get()) Attached(c);
}

bool Lifecycle::Building() {
    return LifecycleGlobals().buildDepth > 0;
}

void Lifecycle::RunPendingStarts() {
    // Starts may create components that want Start too; they join this pass.
    for (size_t i = 0; i < LifecycleGlobals().startQueue.size(); ++i) {
        Component* c = LifecycleGlobals().startQueue[i].Get();
        if (!c) continue;
        // Cleared before the checks, so a component skipped as inactive can be queued again by its
        // next Enable.
        CL::StartSlot(c) = -1;
        if (CL::Started(c) || CL::DestroyPending(c) || !c->isActiveAndEnabled()) continue;
        CL::Started(c) = true;
        c->Start();
    }
    LifecycleGlobals().startQueue.clear();
}

void Lifecycle::RunList(List list) {
    auto& entries = LifecycleGlobals().lists[list];
    // The count is fixed up front, so components enabled by a hook wait for the next run. Access
    // is by index because a push_back may move the storage.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        if (!c || CL::DestroyPending(c) || !CL::Started(c)) continue;
        switch (list) {
        case UpdateList:
            c->Update();
            break;
        case FixedUpdateList:
            c->FixedUpdate();
            break;
        case LateUpdateList:
            c->LateUpdate();
            break;
        }
    }
}

size_t Lifecycle::ListSize(List list) {
    size_t n = 0;
    for (Component* c : LifecycleGlobals().lists[list])
        if (c) ++n;
    return n;
}

void Lifecycle::MarkPending(GameObject& object) {
    object.destroyPending_ = true;
    for (const auto& c : object.components())
        CL::DestroyPending(c.get()) = true;
    for (Transform* child : object.transform().children())
        MarkPending(child->gameObject());
}

// A later due time only stores the request; otherwise the subtree is marked and queued, and a
// second request for it is ignored.
void Lifecycle::QueueDestroy(GameObject* object, double due) {
    if (due > Time::TimeSinceStart()) {
        LifecycleGlobals().timedDestroys.push_back({Ref<GameObject>(object), due});
        return;
    }
    if (object->IsDestroyPending()) return;
    MarkPending(*object);
    LifecycleGlobals().objectQueue.emplace_back(object);
}

void Lifecycle::QueueDestroy(Component* c) {
    if (CL::DestroyPending(c)) return;
    CL::DestroyPending(c) = true;
    LifecycleGlobals().componentQueue.emplace_back(c);
}

void Lifecycle::FlushDestroyed() {
    auto& timed = LifecycleGlobals().timedDestroys;
    for (size_t i = 0; i < timed.size();) {
        if (!timed[i].object) {
            timed.erase(timed.begin() + long(i));
        } else if (timed[i].due <= Time::TimeSinceStart()) {
            GameObject* go = timed[i].object.Get();
            timed.erase(timed.begin() + long(i));
            QueueDestroy(go, 0);
        } else {
            ++i;
        }
    }
    // OnDestroy may queue more; keep flushing until nothing is left.
    while (!LifecycleGlobals().componentQueue.empty() || !LifecycleGlobals().objectQueue.empty()) {
        // Each queue is swapped out before it is worked through, so requests made by OnDestroy go
        // into a fresh queue that this loop also empties.
        std::vector<Ref<Component>> components;
        components.swap(LifecycleGlobals().componentQueue);
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyNow(c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(LifecycleGlobals().objectQueue);
        for (auto& ref : objects)
            if (GameObject* go = ref.Get()) DestroyNow(go);
    }
}

namespace {
// Runs the final hooks children first and leaves the freeing to DestroyNow. The Destroyed flag is
// set before OnDestroy, which keeps a nested pass from calling it twice.
void TearDownHooks(GameObject& object) {
    std::vector<Ref<GameObject>> children;
    for (Transform* t : object.transform().children())
        children.emplace_back(&t->gameObject());
    for (auto& child : children)
        if (child) TearDownHooks(*child);
    for (const auto& cp : object.components()) {
        Component* c = cp.get();
        if (CL::Destroyed(c)) continue;
        Lifecycle::Disable(c);
        CL::Destroyed(c) = true;
        CL::DestroyPending(c) = true;
        if (CL::Awoken(c)) c->OnDestroy();
        Scheduler::Get().StopRoutines(c);
        Scheduler::Get().CancelInvokes(c, nullptr);
    }
}
} // namespace

void Lifecycle::DestroyNow(GameObject* object) {
    if (!object) return;
    Ref<GameObject> alive(object);
    MarkPending(*object);
    TearDownHooks(*object);
    // An OnDestroy may have destroyed this same object in a nested call, in which case it is
    // already freed.
    if (!alive) return;
    // Free children before the parent so that every handle in the subtree turns false together.
    Scene* scene = object->scene();
    object->transform().DetachFromParent();
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.push_back(go);
        for (Transform* t : go->transform().children())
            stack.push_back(&t->gameObject());
    }
    // The list has parents before their children, so it is walked backwards. For A with children B
    // and C, and D under B, it holds A, C, B, D and frees D, B, C, A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        go->transform().children_.clear();
        go->transform().parent_ = nullptr;
        Scene* owner = go->scene() ? go->scene() : scene;
        if (owner) owner->Release(go).reset();
    }
}

void Lifecycle::DestroyNow(Component* c) {
    if (!c || CL::Destroyed(c)) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Warning("A Transform cannot be destroyed on its own; destroy its GameObject instead.");
        // QueueDestroy may have set the flag; clearing it lets the refused Transform live on.
        CL::DestroyPending(c) = false;
        return;
    }
    Disable(c);
    CL::Destroyed(c) = true;
    if (CL::Awoken(c)) c->OnDestroy();
    Scheduler::Get().StopRoutines(c);
    Scheduler::Get().CancelInvokes(c, nullptr);
    auto& comps = c->gameObject().components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Held apart so that the destructor runs on return, after the vector has closed the
            // gap.
            std::unique_ptr<Component> doomed = std::move(*it);
            comps.erase(it);
            return;
        }
}

// Closes the holes in order and rewrites the slots: A, blank, B becomes A, B, and B's slot goes
// from 2 to 1. Must not run inside RunList, whose index and count would then be wrong.
void Lifecycle::CompactLists() {
    for (int i = 0; i < 3; ++i) {
        if (!LifecycleGlobals().listDirty[i]) continue;
        auto& entries = LifecycleGlobals().lists[i];
        size_t out = 0;
        for (size_t in = 0; in < entries.size(); ++in) {
            Component* c = entries[in];
            if (!c) continue;
            CL::Slot(c, i) = int(out);
            entries[out++] = c;
        }
        entries.resize(out);
        LifecycleGlobals().listDirty[i] = false;
    }
}

// The entries own nothing, so clearing them runs no hook and frees no object.
void Lifecycle::Reset() {
    for (auto& list : LifecycleGlobals().lists)
        list.clear();
    for (bool& dirty : LifecycleGlobals().listDirty)
        dirty = false;
    LifecycleGlobals().startQueue.clear();
    LifecycleGlobals().builtComponents.clear();
    LifecycleGlobals().timedDestroys.clear();
    LifecycleGlobals().objectQueue.clear();
    LifecycleGlobals().componentQueue.clear();
    LifecycleGlobals().buildDepth = 0;
}

} // namespace portolan
