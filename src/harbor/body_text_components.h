#pragma once
#include <vector>

#include "common/state_enums.h"
#include "platform/core/object.h"

namespace portolan {

class TextMesh;

/// The 3D texts that carry a hull's lettering at one position.
struct BodyTextComponents {
    TextPosition textPosition = TextPosition::Body;
    std::vector<Ref<TextMesh>> texts;
};

} // namespace portolan
