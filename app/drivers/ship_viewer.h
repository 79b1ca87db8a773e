#pragma once
#include <string>

#include "common/state_enums.h"
#include "platform/core/object.h"

namespace portolan {

class BoatVisual;
class CameraManager;
class GameObject;

struct ShipViewerOptions {
    std::string boatName = "Tanker_Ship_0";
    int cameraIndex = 0;
    std::string screenshotPath;
    int frames = 120;
    int width = 1280, height = 720;
    /// Game hour: by day the bridge is dark, after 20:00 the lights come on.
    float hour = 11;
    /// Fraction of the maximum RPM the engines turn at (smoke and wakes follow it).
    float rpmFraction = 0.6f;
    /// Speed the ship sails at, m/s, so the wakes trail behind it.
    float speed = 4;
    FlagsEnum flag = FlagsEnum::Tolvek;
    QualityLevel quality = QualityLevel::High;
    /// Drop the anchor this many seconds in (negative: never).
    float dropAnchorAt = -1;
    /// Moor the ship at this port's berth with the port's buildings and the land around it
    /// (empty: open sea).
    std::string port;
};

/// The look-at scene of one ship: sea, sky, sun, the ship from its templates and its camera rigs.
struct ShipViewerScene {
    Ref<GameObject> ship;
    Ref<BoatVisual> visual;
    Ref<CameraManager> cameras;
    bool ok = false;
};

/// Builds the scene into the active scene (a renderer must already be registered to see it).
ShipViewerScene BuildShipViewerScene(const ShipViewerOptions& options);

/// Opens a window, shows the ship through rig `cameraIndex` (0 orbit, 1 bridge, 2 deck, 3 fixed,
/// 4 drop) for `frames` frames of 1/60 s and writes the last frame to `screenshotPath` if given.
/// Returns 0 on success, 1 when no window or picture could be made, 2 for an unknown ship.
int RunShipViewer(const std::string& boatName, int cameraIndex, const std::string& screenshotPath, int frames, int w,
                  int h);
int RunShipViewer(const ShipViewerOptions& options);

class Host;
/// The same on a host that is already open (a renderer must be registered to see it).
int RunShipViewer(Host& host, const ShipViewerOptions& options);

} // namespace portolan
