#pragma once

namespace portolan {

class BoatVisual;

/// What the customisation screens need of the harbor stage: the ship model on the berth and the
/// harbor camera's framings. The stage registers itself while it lives.
class ICustomizeStage {
public:
    /// The harbor camera's framings: the whole ship, the hull side with its lettering, the flag.
    enum class Framing { Default = 0, Body = 1, Flag = 2 };

    virtual ~ICustomizeStage() = default;
    /// The ship model now shown, nullptr while there is none.
    virtual BoatVisual* GetBoatVisual() = 0;
    virtual void MoveCameraInPosition(Framing framing) = 0;

    /// The registered stage, nullptr without one (the screens then change only the saved look).
    static ICustomizeStage* Current();
    static void SetCurrent(ICustomizeStage* stage);
};

} // namespace portolan
