#pragma once
#include <memory>
#include <vector>

#include "platform/input/input_backend.h"

union SDL_Event;

namespace portolan {

/// Desktop input from SDL events. The window's owner pumps SDL's queue and hands every event to
/// HandleEvent; the events gathered since the last frame become that frame's state. Opens the game
/// controller and sensor subsystems (video is initialised by the window's owner). Positions are
/// turned into pixels from the bottom-left using Input's screen size, which the window's owner keeps
/// in window coordinates. The left mouse button stands in for touch 0 by default.
class SdlInputBackend final : public InputBackend {
public:
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// Takes the events input cares about; the rest are ignored.
    void HandleEvent(const SDL_Event& event);
    void Poll(std::vector<InputEvent>& events) override;
    bool MouseAsTouchByDefault() const override { return true; }

private:
    struct Devices;
    std::unique_ptr<Devices> devices_;
    std::vector<InputEvent> pending_;
};

} // namespace portolan
