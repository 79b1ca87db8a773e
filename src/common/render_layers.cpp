/*
 * Turns a prop size into the number of a named physics layer, with one shared switch serving both
 * families of layer names.
 */
#include "common/render_layers.h"

#include "platform/physics/physics.h"

namespace portolan::RenderLayers {
namespace {

int SizedLayer(PropSize size, const char* small, const char* medium, const char* large) {
    switch (size) {
    case PropSize::Small:
        return Physics::NamedLayer(small);
    case PropSize::Medium:
        return Physics::NamedLayer(medium);
    case PropSize::Large:
        return Physics::NamedLayer(large);
    case PropSize::None:
        break;
    }
    // None, or a value outside the enum, ends here with layer 0.
    return 0;
}

} // namespace

int Props(PropSize size) {
    return SizedLayer(size, kPropsSmall, kPropsMedium, kPropsLarge);
}

int NonReflected(PropSize size) {
    return SizedLayer(size, kNonReflectedSmall, kNonReflectedMedium, kNonReflectedLarge);
}

} // namespace portolan::RenderLayers
