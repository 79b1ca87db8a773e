#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace portolan {

class Component;
class GameObject;

/// Engine-internal bookkeeping of the component lifecycle: per-hook lists, the start queue, the
/// build suspension of Awake, and the end-of-frame destroy queue.
class Lifecycle {
public:
    enum List { UpdateList = 0, FixedUpdateList = 1, LateUpdateList = 2 };

    static void Attached(Component* component);
    static void Enable(Component* component);
    static void Disable(Component* component);
    /// Active-in-hierarchy of `object` changed: awake/enable or disable its subtree.
    static void HierarchyActivated(GameObject& object);
    static void HierarchyDeactivated(GameObject& object);

    static void BeginBuild();
    static void EndBuild();
    static bool Building();

    static void RunPendingStarts();
    static void RunList(List list);
    static size_t ListSize(List list);

    static void QueueDestroy(GameObject* object, double due);
    static void QueueDestroy(Component* component);
    static void FlushDestroyed();
    /// Runs OnDisable/OnDestroy over the subtree (children first) and frees it now.
    static void DestroyNow(GameObject* object);
    static void DestroyNow(Component* component);
    static void MarkPending(GameObject& object);

    static void CompactLists();
    static void Reset();
};

} // namespace portolan
