/*
 * Copies a scene node's pose relative to its parent into the saved form.
 */
#include "state/serializable_transform.h"

#include "platform/core/transform.h"

namespace portolan {

SerializableTransform::SerializableTransform(const Transform& node)
    : position(node.localPosition()), rotation(node.localEulerAngles()), scale(node.localScale()) {}

} // namespace portolan
