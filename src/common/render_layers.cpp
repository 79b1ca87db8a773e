#include "common/render_layers.h"

#include "platform/physics/physics.h"

namespace portolan::RenderLayers {

void Define() {
    for (const char* name :
         {kPropsSmall, kPropsMedium, kPropsLarge, kNonReflectedSmall, kNonReflectedMedium, kNonReflectedLarge})
        Physics::NamedLayer(name);
}

int Props(PropSize size) {
    switch (size) {
    case PropSize::Small:
        return Physics::NamedLayer(kPropsSmall);
    case PropSize::Medium:
        return Physics::NamedLayer(kPropsMedium);
    case PropSize::Large:
        return Physics::NamedLayer(kPropsLarge);
    case PropSize::None:
        break;
    }
    return 0;
}

int NonReflected(PropSize size) {
    switch (size) {
    case PropSize::Small:
        return Physics::NamedLayer(kNonReflectedSmall);
    case PropSize::Medium:
        return Physics::NamedLayer(kNonReflectedMedium);
    case PropSize::Large:
        return Physics::NamedLayer(kNonReflectedLarge);
    case PropSize::None:
        break;
    }
    return 0;
}

} // namespace portolan::RenderLayers
