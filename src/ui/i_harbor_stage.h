#pragma once
#include <array>
#include <string_view>

#include "common/boat_types.h"
#include "common/enum_names.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

/// The harbor camera's framings: the whole ship, the hull side for its lettering, its flag.
enum class CameraPosition { Default = 0, Body = 1, Flag = 2 };
template <> struct EnumNames<CameraPosition> {
    static constexpr std::array<std::string_view, 3> names = {"Default", "Body", "Flag"};
};

/// The harbor stage as the screens below the harbor see it (the title screen shows it behind
/// itself). The harbor's own manager implements it and is the current one while its stage exists.
class IHarborStage : public Component {
public:
    /// The stage of the loaded harbor, or nullptr when no harbor is loaded.
    static IHarborStage* Current() { return current_.Get(); }

    /// Shows or hides the whole stage; showing it starts its light.
    virtual void ShowHarbor(bool val) = 0;
    /// Puts `boat` on the berth (over the next frames). `firstEnter` places the camera at once
    /// instead of letting it glide there.
    virtual void ShowBoat(BoatName boat, bool firstEnter) = 0;
    /// Moves the camera to a framing in half a second.
    virtual void MoveCameraInPosition(CameraPosition position) = 0;
    /// After a settings change: a new quality reloads the water and switches the props.
    virtual void RefreshScene(QualityLevel quality) = 0;

protected:
    static inline Ref<IHarborStage> current_;
};

} // namespace portolan
