#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace portolan {

/// The two phases of the anchor animation; the member name is the animation trigger's name.
enum class AnchorPhase { Drop = 0, Lift = 1 };
template <> struct EnumNames<AnchorPhase> {
    static constexpr std::array<std::string_view, 2> names = {"Drop", "Lift"};
};

/// On the anchor's animated object: the animation calls AnchorTrigger when the anchor touches the
/// water, and the ship visuals answer onAnchorSplash with the splash and its sound.
class AnchorAnimationTrigger : public Component {
public:
    static inline Event<> onAnchorSplash;

    void Awake() override;
    void AnchorTrigger();
};

} // namespace portolan
