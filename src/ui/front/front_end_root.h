#pragma once
#include <functional>

#include "common/boat_types.h"

namespace portolan {

class TimeManagerWrapper;

/// What the title and its popups need from the modules above the screens: the harbor stage behind
/// the title, the shipyard's grant of every ship, and sharing. The application root implements it.
class IFrontEndRoot {
public:
    virtual ~IFrontEndRoot() = default;

    /// Shows or hides the harbor stage with `boat` on the berth.
    virtual void ShowHarborStage(bool show, BoatName boat) = 0;
    /// Rebuilds the stage's props for the current quality.
    virtual void RefreshHarborStage() = 0;
    /// Makes every ship of the catalogue owned (a new game).
    virtual void GrantAllBoats() = 0;
    /// Shares a picture of the game; `done(true)` only when the share was confirmed.
    virtual void Share(std::function<void(bool confirmed)> done) = 0;

    /// The factory of the named wall-clock countdowns, on the root so they outlive the screens.
    virtual TimeManagerWrapper* Countdowns() = 0;

    /// The running root, or nullptr in tests and tools that show a screen without one.
    static IFrontEndRoot* Find();
};

} // namespace portolan
