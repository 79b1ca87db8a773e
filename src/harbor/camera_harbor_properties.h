#pragma once
#include <string>

#include "common/boat_types.h"

namespace portolan {

/// How the harbor camera frames one ship: the orbit ellipse around it, its limits and the Body
/// and Flag framings. One asset per ship, found under "HarborCamera/<BoatName>_HarborCamera".
/// Lengths and heights are metres in the ship model; angles are degrees on the orbit (0 abeam to
/// starboard, 90 astern, 180 abeam to port, 270 ahead).
struct CameraHarborProperties {
    float distanceSemiaxaMare = 20;
    float heightSemiaxaMare = 20;
    float distanceSemiaxaMica = 10;
    float heightSemiaxaMica = 6;
    /// Kept with the asset; the harbor camera does not zoom.
    float maxZoomIn = 3;
    /// Half of it widens both half-axes.
    float maxZoomOut = 6;
    float maxRotationsOnX = 20;
    float lookAtPointHeight = 10;
    float defaultAngle = 220;
    float frontAngleLimit = 250;
    float backAngleLimit = 100;
    float textAngle = 20, textHeight = 10, textDistance = 5, textLookAtPointHeight = 10;
    float flagAngle = 20, flagHeight = 10, flagDistance = 5, flagLookAtPointHeight = 10;
    float backFocarZ = -40;

    /// "HarborCamera/" + ship + "_HarborCamera".
    static std::string PathOf(BoatName boat);
    /// The asset at `path`; a missing one logs and yields a new asset's defaults.
    static CameraHarborProperties Load(const std::string& path);
    /// Puts an asset at `path` (the game's own eleven are there from the start).
    static void Register(const std::string& path, const CameraHarborProperties& properties);
};

} // namespace portolan
