#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class HelpOverlay;
class InGameInterface;

/// Desktop keys for the console's buttons: C camera, L lights, H horn, Space anchor (while it may
/// be dropped), M map, P pause (Escape pauses through the back key), F1 the key chart. A key acts
/// exactly as a click on its button would, and only while the console takes clicks.
class HudShortcuts : public Component {
public:
    void Bind(InGameInterface* hud, HelpOverlay* help);
    void Update() override;

    /// Clicks the named console button as the mouse would, if it can be clicked now. True when it was.
    bool Press(const char* buttonName);
    /// The lights key: the keyboard scheme has no lights control of its own, so the key switches
    /// the command record's lights there; under the other schemes it clicks "LightsButton".
    void ToggleLights();

private:
    Ref<InGameInterface> hud_;
    Ref<HelpOverlay> help_;
};

} // namespace portolan
