#pragma once
#include <string>

#include "ui/generic_interface_controller.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// A small interface and two popups that exercise the screen framework end to end (developers
/// open it with `--start FrameworkSampleInterface`): the interface's "OpenPopupButton" opens
/// "FrameworkSamplePopup"; its "NextPopupButton" replaces it by "FrameworkSampleNextPopup", whose
/// "BackButton" asks for "ParentPopup"; "WatchVideoButton" plays a rewarded video whose reward
/// updates the popup; "CloseButton" closes.
class FrameworkSample {
public:
    static void RegisterTemplates();
    static constexpr const char* kInterface = "FrameworkSampleInterface";
    static constexpr const char* kPopup = "FrameworkSamplePopup";
    static constexpr const char* kNextPopup = "FrameworkSampleNextPopup";
};

class FrameworkSampleInterface : public GenericInterfaceController {
public:
    void PerformClickActions(GameObject* button, int id) override;
};

class FrameworkSamplePopup : public GenericPopup {
public:
    void Awake() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// The reward of a watched video.
    void VideoWatched();
    int rewards = 0;
};

} // namespace portolan
