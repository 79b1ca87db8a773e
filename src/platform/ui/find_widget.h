#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace portolan {

namespace ui_detail {
/// The first object named `name` at or below `root` (depth first, inactive objects included).
GameObject* FindNamed(GameObject& root, std::string_view name);
void LogMissing(const GameObject& root, std::string_view name, const std::type_info& type, bool objectFound);
} // namespace ui_detail

/// Finds the widget of type T on the object named `name` at or below `root`. When there is no
/// such object, or it has no T, logs which and returns an empty handle. Resolve names once, when
/// the screen opens.
template <class T> Ref<T> FindWidget(GameObject& root, std::string_view name) {
    GameObject* go = ui_detail::FindNamed(root, name);
    T* widget = go ? go->GetComponent<T>() : nullptr;
    if (!widget) ui_detail::LogMissing(root, name, typeid(T), go != nullptr);
    return Ref<T>(widget);
}

template <class T> Ref<T> FindWidget(Component& root, std::string_view name) {
    return FindWidget<T>(root.gameObject(), name);
}

} // namespace portolan
