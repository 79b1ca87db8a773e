#pragma once
#include <string>

#include "state/serializable_transform.h"

namespace portolan {

/// One placed object of a port: its pose relative to the port's root and the name of its template
/// under "Buildings/".
struct Building {
    SerializableTransform transform;
    std::string prefabName;

    template <class V> void Visit(V& v) {
        v("transform", transform);
        v("prefabName", prefabName);
    }
};

} // namespace portolan
