#pragma once
#include <functional>

namespace portolan {

class TimeManagerWrapper;

/// What the title and its popups need from the modules above the screens: the shipyard's grant of
/// every ship, sharing and the countdowns. The application root implements it.
class IFrontEndRoot {
public:
    virtual ~IFrontEndRoot() = default;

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
