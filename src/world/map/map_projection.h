#pragma once
#include "platform/math/vector.h"

namespace portolan {

/// Where the real Mediterranean lands in the game's 40000 x 20000 world.
///
/// Equirectangular: x = (lon - 15.25) * cos(38 deg) * 1140, z = (lat - 38) * 1140, so one degree of
/// latitude is 1140 world units (one unit stands for about 98 m of real sea). The world origin is the
/// centre of the rectangle: x runs -20000 (west) ... 20000 (east), z runs -10000 (south) ... 10000 (north),
/// which spans 7.01 W ... 37.51 E and 29.23 N ... 46.77 N: Gibraltar, the Levant, the Nile delta, the
/// head of the Adriatic and the Bosphorus all fit with about a degree to spare.
class MapProjection {
public:
    static constexpr double kReferenceLatitude = 38.0;
    static constexpr double kCentreLongitude = 15.25;
    static constexpr double kCentreLatitude = 38.0;
    static constexpr double kUnitsPerDegree = 1140.0;

    static constexpr float kWorldWidth = 40000.0f;
    static constexpr float kWorldDepth = 20000.0f;
    static constexpr float kMinX = -kWorldWidth / 2, kMaxX = kWorldWidth / 2;
    static constexpr float kMinZ = -kWorldDepth / 2, kMaxZ = kWorldDepth / 2;

    /// The map and radar picture: 4150 x 2048 map units over the whole world, centred on the origin.
    static constexpr float kMapWidth = 4150.0f;
    static constexpr float kMapHeight = 2048.0f;

    /// (x, z) in world units, map node at its default place.
    static Vector2 ToWorld(double longitude, double latitude);
    /// Inverse of ToWorld: (longitude, latitude) in degrees.
    static Vector2 ToGeo(Vector2 world);
    /// Map-picture units, origin at the picture centre, +y north.
    static Vector2 ToMapPicture(Vector2 world);
    static bool InsideWorld(Vector2 world);
};

} // namespace portolan
