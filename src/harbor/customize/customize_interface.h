#pragma once
#include "harbor/customize/customize_screen.h"

namespace portolan {

/// The customisation hub: the way to the lettering, paint and flag editors of the selected ship.
class CustomizeInterface final : public CustomizeScreen {
public:
    Ref<Text> textText;
    Ref<Text> paintText;
    Ref<Text> flagsText;

    void Start() override;
    void PerformClickActions(GameObject* button, int id) override;
};

} // namespace portolan
