#pragma once
#include <typeinfo>

#include "platform/core/game_object.h"

namespace portolan {

/// The object's component of exactly type T (a final class), found by type identity rather than
/// dynamic_cast: the layout pass asks this for every node every frame.
template <class T> T* FindExact(const GameObject& object) {
    for (const auto& c : object.components())
        if (typeid(*c) == typeid(T) && !c->IsDestroyPending()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace portolan
