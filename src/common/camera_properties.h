#pragma once

namespace portolan {

/// Framing of a ship's exterior and interior cameras, one asset per ship. The values here are
/// what a new asset starts with. The ship template carries it and the camera rigs read it.
struct CameraProperties {
    /// Added to half the ship's length for the orbit's long half-axis (metres).
    float distanceSemiaxaMare = 20;
    /// Orbit height at the bow and stern ends.
    float heightSemiaxaMare = 20;
    /// Added to half the ship's width for the short half-axis.
    float distanceSemiaxaMica = 10;
    /// Orbit height abeam.
    float heightSemiaxaMica = 6;
    float maxZoomIn = 0;
    float maxZoomOut = 30;
    /// How far the player may raise the orbit above its initial heights.
    float maxRotationsOnX = 20;
    /// Bridge camera pitch and yaw limits, degrees.
    float upLimit = -44, downLimit = 34;
    float leftLimit = -45, rightLimit = 28;
    /// Deck camera pitch limits, degrees.
    float upLimitDeck = -44, downLimitDeck = 34;
};

} // namespace portolan
