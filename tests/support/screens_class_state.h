#pragma once
#include "support/headless_engine.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"
#include "ui/map/map_popup.h"
#include "ui/radar/radar_manager.h"
#include "ui/ui_sounds.h"

namespace portolan::testing {

// The screen framework's class-wide events and popup stack, the console's message event, the
// radar's approach event and the interface sound hook.
inline const bool kScreensClassState = ClassState::Register("screens", [] {
    AssetsLoaderManager::ResetClassState();
    InGameInterface::onShowText.Clear();
    RadarManager::onPortLimitReached.Clear();
    MapPopup::ClearSailingScene();
    UiSounds::SetPlayer(nullptr);
});

} // namespace portolan::testing
