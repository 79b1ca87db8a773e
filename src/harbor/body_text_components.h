#pragma once
#include <vector>

#include "platform/core/object.h"
#include "state/state_enums.h"

namespace portolan {

class TextMesh;

/// The 3D texts that carry a hull's lettering at one position.
struct BodyTextComponents {
    TextPosition textPosition = TextPosition::Body;
    std::vector<Ref<TextMesh>> texts;
};

} // namespace portolan
